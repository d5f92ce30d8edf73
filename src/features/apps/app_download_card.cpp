/*
 * Shows one package and keeps the card in step with the record it holds. The constructor builds
 * the widgets once and leaves the text, button and fade that depend on availability to refresh(),
 * which setDownload() runs again after swapping the record. A theme change goes only through
 * refreshIcon(), because the tile looks up its colours at each painting.
 */
#include "features/apps/app_download_card.h"

#include "theme/button_style.h"
#include "theme/icon_view.h"
#include "theme/icons.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/open_external_url.h"
#include "widgets/app_button.h"
#include "widgets/app_card.h"
#include "widgets/page_helpers.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

constexpr int kTile = 40;

// The package's icon in primary on primary at 12 %.
class IconTile final : public QWidget
{
public:
    // The icon name is stored as text and turned into an IconId only while painting.
    explicit IconTile(const QString& icon, QWidget* parent = nullptr) : QWidget(parent), m_icon(icon)
    {
        setFixedSize(kTile, kTile);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Colours are looked up at each painting and not kept, so a repaint is enough to follow a
        // new theme.
        const AppTokens& t = tokensFor(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(t.primary, 0.12));
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
        Icons::paint(painter, QRectF(rect()), IconId(m_icon), t.primary, 20);
    }

private:
    QString m_icon;
};

} // namespace

AppDownloadCard::AppDownloadCard(StateContainer& container, const AppDownload& download, QWidget* parent)
    : QWidget(parent), m_container(container), m_download(download)
{
    setObjectName(QStringLiteral("download-") + download.id);
    // The widgets are made without a parent; they get one when their layout becomes part of the
    // body's layout.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::lg);
    auto* head = new QHBoxLayout;
    head->setSpacing(space::lg);
    head->addWidget(new IconTile(download.icon), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(space::xs);
    m_title = new TextLabel(download.title, TextRole::TitleLarge);
    m_description = new TextLabel(download.description, TextRole::BodyMedium);
    m_description->setColorToken(&AppTokens::mutedForeground);
    m_description->setWordWrap(true);
    m_status = new TextLabel(QString(), TextRole::BodyMedium);
    m_status->setTextFont(roleFont(TypeRole::Detail));
    m_status->setColorToken(&AppTokens::mutedForeground);
    texts->addWidget(m_title);
    texts->addWidget(m_description);
    texts->addWidget(m_status);
    head->addLayout(texts, 1);
    column->addLayout(head);
    m_button = new QPushButton;
    m_button->setObjectName(QStringLiteral("download-button-") + download.id);
    setButtonSize(m_button, ButtonSize::Small);
    column->addWidget(m_button, 0, Qt::AlignLeft);
    column->addStretch(1);

    m_card = new AppCard(body);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
    // The effect covers the whole widget with its children, so tile, texts and button fade
    // together. The widget owns it once it is set.
    m_fade = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(m_fade);

    // The record is read at the click and not copied here, so an address that arrives later
    // through setDownload() is the one opened.
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_download.available)
            openExternalUrl(m_container, m_download.url);
    });
    if (ThemeController* theme = ThemeController::instance())
        connect(theme, &ThemeController::themeChanged, this, &AppDownloadCard::refreshIcon);
    // Must come last: it writes to the status label, the button and the effect made above.
    refresh();
}

void AppDownloadCard::setDownload(const AppDownload& download)
{
    m_download = download;
    refresh();
}

// Three cases: not found gives "Coming soon", found without a known length gives the file name
// alone, and found with one gives, for example, "1.3 KB · Rurevuru-linux.AppImage".
QString AppDownloadCard::statusText() const
{
    if (!m_download.available)
        return QStringLiteral("Coming soon");
    if (m_download.sizeLabel.isEmpty())
        return m_download.fileName;
    return m_download.sizeLabel + QStringLiteral(" · ") + m_download.fileName;
}

qreal AppDownloadCard::opacity() const
{
    return m_fade->opacity();
}

// The grid measures cards through this before placing them, so the answer must come from the
// layout and not from the present size.
int AppDownloadCard::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

void AppDownloadCard::refresh()
{
    m_status->setText(statusText());
    const bool available = m_download.available;
    m_button->setText(available ? QStringLiteral("Download") : QStringLiteral("Coming soon"));
    setButtonVariant(m_button, available ? ButtonVariant::Filled : ButtonVariant::Outlined);
    m_button->setEnabled(available);
    m_button->setCursor(available ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_fade->setOpacity(available ? 1.0 : kUnavailableOpacity);
    // A found card needs no effect, so it is switched off. The opacity is still set to 1 above,
    // because opacity() reads the effect's value even while it is disabled.
    m_fade->setEnabled(!available);
    refreshIcon();
}

void AppDownloadCard::refreshIcon()
{
    // A card can go from found back to not found, so an icon set earlier has to be removed.
    if (!m_download.available) {
        m_button->setIcon(QIcon());
        return;
    }
    // Filled matches the variant refresh() gives an available button; change both together.
    paintButtonIcon(m_button, ButtonVariant::Filled, IconId("download"), Icons::kDefaultSize);
}

} // namespace rurevuru

#include "moc_app_download_card.cpp"
