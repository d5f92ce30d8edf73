/*
 * Lays out and paints a hub card, and can also work out its height before any widget exists. The
 * constructor builds a header row (texts, then footer actions) above a column of links, while
 * paintEvent draws the shadow, box and icon in the space the margins leave free. heightFor repeats
 * the layout's arithmetic with the same margins, roles and spacings, so a change to the layout has
 * to be made there too. Title, subtitle, icon and links can be changed later in place, without
 * making the card again.
 */
#include "features/reference/hub_card.h"

#include "theme/box_shadow_painter.h"
#include "theme/button_style.h"
#include "theme/icons.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/text_lines.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace rurevuru {

namespace {

constexpr int kPadding = 16;
constexpr qreal kRadius = 14;
constexpr TypeRole kTitleRole = TypeRole::Strong;
constexpr TypeRole kSubtitleRole = TypeRole::CaptionStrong;
// A small button's height and its room beside its text (padding and border), and an icon's.
constexpr int kActionHeight = 30;
constexpr int kActionRoom = 2 * 11 + 2;
constexpr int kActionIconRoom = 14 + 4;

// The box's shadow needs room around it, inside the widget.
QMargins shadowMargins()
{
    // The colour is a placeholder, as only the extent is used. Rounding up keeps a fractional
    // extent from being cut at the widget's edge.
    const QMarginsF extent = BoxShadowPainter::shadowExtent(AppTokens::shadowXs(Qt::black));
    return {int(std::ceil(extent.left())), int(std::ceil(extent.top())), int(std::ceil(extent.right())),
            int(std::ceil(extent.bottom()))};
}

// Layout, heightFor and paintEvent all start from these margins, which keeps the painted icon
// level with the texts.
QMargins cardMargins()
{
    return shadowMargins() + QMargins(kPadding, kPadding, kPadding, kPadding);
}

// A text label's height for these lines of a role, as TextLabel gives it.
int labelHeight(TypeRole role, qsizetype lines)
{
    const QFont font = roleFont(role);
    // pixelSize() is -1 for a font set in points, so points are converted at 96 per inch: 12 pt
    // becomes 16 pixels.
    const qreal size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
    const qreal box = size * typeStyle(role).lineHeight;
    // All lines but the last take the role's line box; the last takes at least the font's own
    // height. With a box of 21 and a font height of 17, three lines give 2 * 21 + 21 = 63.
    return int(std::ceil(qreal(lines - 1) * box + std::max(box, QFontMetricsF(font).height())));
}

int actionWidth(const QString& text, bool icon)
{
    // The estimate holds only while this font and the room constants agree with what a small
    // button really uses.
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(14);
    font.setWeight(QFont::Medium);
    return int(std::ceil(oneLineAdvance(text, font))) + kActionRoom + (icon ? kActionIconRoom : 0);
}

} // namespace

HubCard::HubCard(IconId icon, const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent), m_icon(icon)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(cardMargins());
    column->setSpacing(space::md);
    auto* header = new QHBoxLayout;
    // The icon is painted in the room left of the texts.
    header->setContentsMargins(kIconSize + space::lg, 0, 0, 0);
    header->setSpacing(space::lg);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(space::xxs);
    m_title = new TextLabel;
    applyRole(m_title, kTitleRole);
    m_title->setColorToken(&AppTokens::foreground);
    m_title->setText(title);
    m_subtitle = mutedText(subtitle, kSubtitleRole);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    header->addLayout(texts, 1);
    m_footer = new QHBoxLayout;
    m_footer->setSpacing(space::xs);
    header->addLayout(m_footer);
    column->addLayout(header);
    m_linkColumn = new QVBoxLayout;
    m_linkColumn->setSpacing(0);
    column->addLayout(m_linkColumn);
}

int HubCard::heightFor(const Shape& shape, int width)
{
    const QMargins margins = cardMargins();
    int footer = 0;
    // The gap comes before each action but the first: widths of 60 and 80 give 140 plus one
    // space::xs.
    for (qsizetype i = 0; i < shape.footer.size(); ++i)
        footer += (i > 0 ? space::xs : 0) + actionWidth(shape.footer[i].text, shape.footer[i].icon);
    // What the header leaves for the texts; a footer takes its own width and one more header gap.
    int textWidth = width - margins.left() - margins.right() - kIconSize - space::lg;
    if (footer > 0)
        textWidth -= space::lg + footer;
    // An empty subtitle still counts as one line, and the width is held at 1 or more for a card
    // narrower than its fixed parts.
    const qsizetype subtitleLines = std::max<qsizetype>(
        1, breakTextLines(shape.subtitle, roleFont(kSubtitleRole), std::max(1, textWidth)).size());
    const int texts = labelHeight(kTitleRole, 1) + space::xxs + labelHeight(kSubtitleRole, subtitleLines);
    // Texts and buttons stand side by side, so the taller of them sets the header's height.
    int height = std::max(texts, footer > 0 ? kActionHeight : 0);
    // Without links the column is an empty layout, which gets no spacing, so the gap is counted
    // only with rows.
    if (shape.links > 0)
        height += space::md + shape.links * HubLink::rowHeight();
    return margins.top() + height + margins.bottom();
}

void HubCard::setIcon(IconId icon)
{
    m_icon = icon;
    update();
}

void HubCard::setTitle(const QString& title)
{
    m_title->setText(title);
}

void HubCard::setSubtitle(const QString& subtitle)
{
    m_subtitle->setText(subtitle);
}

void HubCard::addFooterAction(QWidget* action)
{
    // Aligned to the top, a button stays beside the title when the subtitle wraps. The list also
    // tells setLinks which widget the first row follows in Tab's order.
    m_footer->addWidget(action, 0, Qt::AlignTop);
    m_actions.append(action);
}

void HubCard::setLinks(const QList<HubLinkEntry>& links)
{
    // Rows are matched by position, not by content: going from two links to four refills two rows
    // and makes two, and going from five to three refills three and drops two.
    for (qsizetype i = 0; i < links.size(); ++i) {
        if (i < m_links.size()) {
            m_links[i]->setEntry(links[i]);
            continue;
        }
        auto* link = new HubLink(links[i]);
        // A row added to a card already in its window comes next in Tab's order, not last.
        QWidget* before = !m_links.isEmpty()     ? m_links.last()
                          : !m_actions.isEmpty() ? m_actions.last()
                                                 : nullptr;
        // The layout has to take the row first: a widget without a parent is its own window, so
        // the check below would fail and the Tab order would not be set.
        m_linkColumn->addWidget(link);
        if (before != nullptr && before->window() == link->window())
            QWidget::setTabOrder(before, link);
        m_links.append(link);
    }
    while (m_links.size() > links.size()) {
        // The row leaves the list and the view at once but is deleted later, since this call may
        // come from that row's own click.
        HubLink* gone = m_links.takeLast();
        gone->hide();
        gone->deleteLater();
    }
}

void HubCard::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    // The box is inset by the shadow's extent, because painting is clipped to the widget.
    const QRectF box = QRectF(rect().marginsRemoved(shadowMargins()));
    BoxShadowPainter::paint(painter, box, kRadius, AppTokens::shadowXs(tokens.foreground));
    paintRoundedBox(painter, box, kRadius, tokens.card, tokens.border);
    const QMargins margins = cardMargins();
    Icons::paint(painter, QRectF(margins.left(), margins.top(), kIconSize, kIconSize), m_icon,
                 tokens.mutedForeground, kIconSize);
}

QPushButton* ghostLink(const QString& text, const QString& name)
{
    return appButton(text, {.variant = ButtonVariant::Text, .size = ButtonSize::Small, .name = name});
}

QPushButton* outlineLink(const QString& name)
{
    return appButton(QStringLiteral("Add"), {.variant = ButtonVariant::Outlined,
                                             .size = ButtonSize::Small,
                                             .icon = IconId("plus"),
                                             .iconSize = 14,
                                             .name = name});
}

} // namespace rurevuru

#include "moc_hub_card.cpp"
