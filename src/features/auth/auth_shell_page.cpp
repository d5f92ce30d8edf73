/*
 * Builds the narrow sign-in template once, in the constructor. A frameless scroll area fills the
 * widget, its page centres a width-capped column, and the column stacks the wordmark, the subtitle
 * and the card around the caller's content. ShellCard only paints the box behind that content;
 * after construction, setSubtitle() is the one way here to change what the page shows.
 */
#include "features/auth/auth_shell_page.h"

#include "features/auth/auth_form_layout.h"
#include "theme/box_shadow_painter.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/auth_wordmark.h"
#include "widgets/page_scroll_bar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

class ShellCard final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The tokens are looked up at each paint and not kept, so no colour stored here can go
        // stale.
        const AppTokens& t = tokensFor(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintRoundedBox(painter, QRectF(rect()), AuthShellPage::kRadius, t.card, t.border);
    }
};

} // namespace

AuthShellPage::AuthShellPage(const QString& subtitle, QWidget* cardContent, QWidget* parent)
    : QWidget(parent), m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("auth-shell-page"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    usePageScrollBars(m_scroll);
    // The page follows the viewport's width, which lets the subtitle wrap and the side stretches
    // centre the column.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* column = new QWidget;
    column->setMaximumWidth(kMaxWidth);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new AuthWordmark(AuthWordmarkSize::lg), 0, Qt::AlignHCenter);
    layout->addSpacing(space::mdLg);
    m_subtitle = new TextLabel(subtitle, TextRole::BodyMedium);
    m_subtitle->setObjectName(QStringLiteral("auth-shell-subtitle"));
    m_subtitle->setColorToken(&AppTokens::mutedForeground);
    m_subtitle->setWordWrap(true);
    m_subtitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(m_subtitle);
    layout->addSpacing(space::xl);
    m_card = new ShellCard;
    m_card->setObjectName(QStringLiteral("auth-shell-card"));
    auto* cardLayout = new QVBoxLayout(m_card);
    cardLayout->setContentsMargins(space::xxl, space::xxl, space::xxl, space::xxl);
    // Adding the content to this layout reparents it to the card, which is how ownership passes to
    // the page.
    cardLayout->addWidget(cardContent);
    layout->addWidget(m_card);

    auto* page = new QWidget;
    auto* rows = new QVBoxLayout(page);
    rows->setContentsMargins(space::xl, 68, space::xl, space::huge);
    rows->setSpacing(0);
    rows->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // Stretch 100 against 1 and 1 gives the column nearly all the width until its cap of 420; past
    // that, the two sides share the rest equally.
    row->addWidget(column, 100);
    row->addStretch(1);
    rows->addLayout(row);
    rows->addStretch(1);
    // setWidget() turns the page's autoFillBackground on, so it has to be cleared after this call,
    // not before.
    m_scroll->setWidget(page);
    // The frame's background shows through.
    page->setAutoFillBackground(false);
}

void AuthShellPage::setSubtitle(const QString& subtitle)
{
    m_subtitle->setText(subtitle);
}

} // namespace rurevuru

#include "moc_auth_shell_page.cpp"
