/*
 * Lays out a scrolling page with a card of two panes, form and brand, above a row of links, and
 * keeps the card's height fitted to the form. A resize goes through applyWidth(), which shows or
 * hides the brand pane at the width limit and ends in fitForm(). A layout request from the form's
 * content, caught by the event filter, goes straight to fitForm(). The texts are set by
 * retranslate(), called once at construction and again through the watch on authL10nProvider, so
 * the labels it fills must exist before it runs.
 */
#include "features/auth/auth_split_page.h"

#include "features/auth/auth_form_layout.h"
#include "features/auth/auth_inline_link.h"
#include "state/preference_providers.h"
#include "state/state_container.h"
#include "theme/box_shadow_painter.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "ui/app_navigation.h"
#include "widgets/app_card.h"
#include "widgets/auth_wordmark.h"
#include "widgets/page_scroll_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

constexpr int kCardRadius = 14;
// The card's hairline around its panes.
constexpr int kCardBorder = 1;

// The right half of the wide card: muted (toward background in the dark theme) with a
// 1-pixel left border, its outer corners following the card's.
class BrandPane final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Only the right corners are rounded; the left edge is straight because it meets the form.
    void paintEvent(QPaintEvent*) override
    {
        const AppTokens& t = tokensFor(this);
        const QColor fill = isDarkTheme(this) ? lerpColor(t.muted, t.background, 0.3) : t.muted;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        // The pane lies inside the card's 1-pixel hairline, so its corners take 14 - 1 = 13 to run
        // parallel to the outer curve.
        const qreal r = kCardRadius - 1;
        QPainterPath path;
        path.moveTo(box.topLeft());
        path.lineTo(box.right() - r, box.top());
        // Qt counts angles counter-clockwise, so the sweep of -90 from 90 turns clockwise, from
        // the top edge to the right one. The lower arc goes on from 0 in the same way.
        path.arcTo(QRectF(box.right() - 2 * r, box.top(), 2 * r, 2 * r), 90, -90);
        path.lineTo(box.right(), box.bottom() - r);
        path.arcTo(QRectF(box.right() - 2 * r, box.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
        path.lineTo(box.bottomLeft());
        path.closeSubpath();
        painter.fillPath(path, fill);
        painter.fillRect(QRectF(0, 0, 1, box.height()), t.border);
    }
};

// Wraps the column in a holder that centres it both ways. The holder is returned without a parent,
// so the caller has to place it. Stretch 100 against 1 and 1 lets the column grow to maxWidth
// first: with 500 pixels, margins of 24 and a cap of 360, 452 remain, the column takes 360 and
// each side 46.
QWidget* centredColumn(QWidget* column, int maxWidth, const QMargins& margins)
{
    auto* holder = new QWidget;
    auto* rows = new QVBoxLayout(holder);
    rows->setContentsMargins(margins);
    rows->setSpacing(0);
    rows->addStretch(1);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addStretch(1);
    column->setMaximumWidth(maxWidth);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(column, 100);
    row->addStretch(1);
    rows->addLayout(row);
    rows->addStretch(1);
    return holder;
}

} // namespace

// The container is kept by reference and read at each retranslate(), so it has to outlive the
// page.
AuthSplitPage::AuthSplitPage(StateContainer& container, QWidget* formColumn, QWidget* parent)
    : QWidget(parent), m_container(container), m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("auth-split-page"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    usePageScrollBars(m_scroll);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Built from the top down: the page joins the scroll area while it is empty, and each
    // part is made into the part that holds it, so every widget is styled once, as it joins.
    // A finished tree moved into its parent is styled again at every level it moves.
    auto* page = new QWidget;
    m_scroll->setWidget(page);
    // Has to follow setWidget(), which turns the automatic background on.
    page->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(space::xl, 68, space::xl, space::huge);
    column->setSpacing(0);
    column->addStretch(1);
    auto* panes = new QWidget;
    auto* split = new QHBoxLayout(panes);
    split->setContentsMargins(0, 0, 0, 0);
    split->setSpacing(0);
    m_card = new AppCard(panes, QMargins(kCardBorder, kCardBorder, kCardBorder, kCardBorder));
    // The limit is meant for the visible box, so whatever the widget has around that box is added.
    // If the widget were 16 pixels wider than its box, the cap would be 976 and the box still 960.
    m_card->setMaximumWidth(kMaxWidth + m_card->width() - m_card->cardRect().width());
    auto* cardRow = new QHBoxLayout;
    cardRow->setSpacing(0);
    cardRow->addStretch(1);
    cardRow->addWidget(m_card, 100);
    cardRow->addStretch(1);
    column->addLayout(cardRow);
    column->addSpacing(space::xxl);

    m_formScroll = new QScrollArea;
    m_formScroll->setObjectName(QStringLiteral("auth-form-pane"));
    usePageScrollBars(m_formScroll);
    m_formScroll->setWidgetResizable(true);
    m_formScroll->setFrameShape(QFrame::NoFrame);
    m_formScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Equal stretch with the brand pane halves the card; while that pane is hidden, the layout
    // skips it and the form gets the whole width.
    split->addWidget(m_formScroll, 1);
    m_formContent = centredColumn(formColumn, kFormMaxWidth, QMargins(24, 32, 24, 32));
    m_formScroll->setWidget(m_formContent);
    // The scroll area would paint the window colour over the card.
    m_formContent->setAutoFillBackground(false);
    // Something that appears or grows inside the form, such as a banner, need not resize this
    // page; the filter is how the page hears of it.
    m_formContent->installEventFilter(this);
    m_brand = buildBrandPane();
    split->addWidget(m_brand, 1);

    column->addWidget(buildLinks());
    column->addStretch(1);

    container.watch(authL10nProvider, this, [this] { retranslate(); });
    // Needs m_tagline and the four links, so both build methods have to run earlier; applyWidth()
    // in turn needs m_brand and the form's scroll area.
    retranslate();
    applyWidth();
}

// Also sets m_tagline, which stays empty until retranslate() fills it.
QWidget* AuthSplitPage::buildBrandPane()
{
    auto* pane = new BrandPane;
    pane->setObjectName(QStringLiteral("auth-brand-pane"));
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(space::xl);
    layout->addWidget(new AuthWordmark(AuthWordmarkSize::lg), 0, Qt::AlignHCenter);
    m_tagline = new TextLabel(QString(), TextRole::BodyMedium);
    m_tagline->setObjectName(QStringLiteral("auth-tagline"));
    m_tagline->setColorToken(&AppTokens::mutedForeground);
    m_tagline->setWordWrap(true);
    m_tagline->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(m_tagline);
    auto* holder = centredColumn(column, kBrandMaxWidth, QMargins(24, 24, 24, 24));
    auto* paneLayout = new QVBoxLayout(pane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->addWidget(holder);
    return pane;
}

QWidget* AuthSplitPage::buildLinks()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(space::xl);
    layout->addStretch(1);
    // The order is shared with retranslate(), which labels the links by index, 0 for "/apps" to 3
    // for "/privacy". A target added, removed or moved here needs the same change there.
    const QStringList targets = {QStringLiteral("/apps"), QStringLiteral("/docs"), QStringLiteral("/terms"),
                                 QStringLiteral("/privacy")};
    for (const QString& target : targets) {
        auto* link = new AuthInlineLink(QString(), true);
        // Dropping the slash turns "/apps" into the name "auth-link-apps".
        link->setObjectName(QStringLiteral("auth-link-") + target.mid(1));
        // The target is captured by value because the list it comes from ends with this method,
        // long before a click.
        connect(link, &QAbstractButton::clicked, this, [this, target] { goTo(this, target); });
        m_links.append(link);
        layout->addWidget(link);
    }
    layout->addStretch(1);
    return row;
}

// Defined here because the header only declares QScrollArea, and turning it into a QWidget pointer
// needs the full class.
QWidget* AuthSplitPage::formPane() const
{
    return m_formScroll;
}

QRect AuthSplitPage::cardBox() const
{
    // cardRect() is in the card's own coordinates. With the card at (100, 68) and its box starting
    // at (8, 8), the result starts at (108, 76). Scrolling the page moves the result too.
    return m_card->cardRect().translated(m_card->mapTo(this, QPoint(0, 0)));
}

void AuthSplitPage::retranslate()
{
    const AuthL10n& texts = m_container.read(authL10nProvider).get();
    m_tagline->setText(texts.brandTagline);
    // "Apps" and "Docs" read the same in every language.
    m_links[0]->setLabel(QStringLiteral("Apps"));
    m_links[1]->setLabel(QStringLiteral("Docs"));
    m_links[2]->setLabel(texts.termsLink);
    m_links[3]->setLabel(texts.privacyLink);
}

void AuthSplitPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyWidth();
}

bool AuthSplitPage::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed: the base class's answer is returned, so the form still receives
    // it.
    if (watched == m_formContent && event->type() == QEvent::LayoutRequest)
        fitForm();
    return QWidget::eventFilter(watched, event);
}

void AuthSplitPage::applyWidth()
{
    // Measured on the whole page, not the card: 767 is narrow, 768 is split.
    const bool split = width() >= kSplitMinWidth;
    // m_split starts false, so without m_applied a first pass at a narrow width would look
    // unchanged and leave the brand pane visible. An unchanged mode still refits the form, since a
    // new width can wrap its texts differently.
    if (m_applied && split == m_split) {
        fitForm();
        return;
    }
    m_applied = true;
    m_split = split;
    m_brand->setVisible(split);
    // The form never scrolls inside the card: a form taller than the card (notices stacked
    // over it) makes the card taller, and the page scrolls as a whole.
    m_formScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The card's height is left free so that it follows the fixed height fitForm() gives the form.
    m_card->setMaximumHeight(QWIDGETSIZE_MAX);
    m_card->setMinimumHeight(0);
    fitForm();
}

// The form takes its natural height; beside the brand pane, at least the card's own.
void AuthSplitPage::fitForm()
{
    // The viewport can have no width yet; the content's preferred width then stands in for it.
    const int width = m_formScroll->viewport()->width() > 0 ? m_formScroll->viewport()->width()
                                                            : m_formContent->sizeHint().width();
    QLayout* layout = m_formContent->layout();
    int natural =
        layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    // Both hairlines come off the card's height: 580 - 2 = 578. A form of 300 is raised to 578,
    // while one of 700 keeps 700 and the card grows with it.
    if (m_split)
        natural = qMax(natural, kCardHeight - 2 * kCardBorder);
    // Setting the height causes new layout work, so it is skipped when nothing changes. The
    // minimum is compared as well because the height may match by chance without being fixed.
    if (m_formScroll->height() != natural || m_formScroll->minimumHeight() != natural)
        m_formScroll->setFixedHeight(natural);
}

} // namespace rurevuru

#include "moc_auth_split_page.cpp"
