#include "features/games/game_hub_card.h"

#include "theme/focus_ring.h"
#include "theme/icons.h"
#include "theme/spacing.h"
#include "theme/text_lines.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/app_navigation.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace rurevuru {

namespace {

constexpr int kPadding = space::lg;
constexpr int kGap = space::lg;
constexpr int kChevron = 16;
constexpr char32_t kChevronGlyph = 57455; // chevron-right
constexpr int kDescriptionLines = 2;

constexpr TypeRole kTitleRole = TypeRole::Strong;
constexpr TypeRole kDescriptionRole = TypeRole::Caption;

int textWidthAt(int width)
{
    return std::max(1, width - 2 * kPadding - GameHubCard::kIconBox - kChevron - 2 * kGap);
}

// A line's box in a role: its size times its line height.
qreal lineBox(const QFont& font, TypeRole role)
{
    const qreal size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
    return size * typeStyle(role).lineHeight;
}

// The height of a block of lines, as a text label of the role takes it: the first line at
// least as tall as the font.
int blockHeight(const QFont& font, TypeRole role, qsizetype lines)
{
    const qreal box = lineBox(font, role);
    return int(std::ceil(qreal(lines - 1) * box + std::max(box, QFontMetricsF(font).height())));
}

QList<QString> descriptionLines(const GameInfo& info, const QFont& font, int width)
{
    return breakTextLines(info.description, font, std::max(1, width), kDescriptionLines);
}

// The lines the description takes at a width, at most two: counted from its whole break,
// which the grid asks for at the same widths to know whether it reads whole, so that each
// width shapes the text once.
qsizetype descriptionLineCount(const GameInfo& info, const QFont& font, int width)
{
    const qsizetype lines = breakTextLines(info.description, font, std::max(1, width)).size();
    return std::clamp<qsizetype>(lines, 1, kDescriptionLines);
}

// Draws lines from the top of a box as a text label does: a first line's box shorter than the
// font pushes the glyphs down, so that no accent or descender is cut.
void drawLines(QPainter& painter, const QPoint& origin, const QFont& font, TypeRole role,
               const QList<QString>& lines)
{
    const QFontMetricsF metrics(font);
    const qreal box = lineBox(font, role);
    const qreal lead = std::max<qreal>(0, (metrics.height() - box) / 2);
    painter.setFont(font);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qreal baseline = lead + qreal(i) * box + (box - metrics.height()) / 2 + metrics.ascent();
        painter.drawText(QPointF(origin.x(), origin.y() + baseline), lines[i]);
    }
}

// The card's box and its icon's tile. The cards of a grid share one size, and stroking the
// rounded outline is most of what painting a card costs: each look is drawn once and copied.
QPixmap boxPicture(const QSize& size, qreal ratio, const QColor& fill, const QColor& outline, qreal pen,
                   const QColor& tile)
{
    const QString key = QStringLiteral("game-card:%1x%2@%3:%4:%5:%6:%7")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(ratio)
                            .arg(fill.rgba())
                            .arg(outline.rgba())
                            .arg(pen)
                            .arg(tile.rgba());
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    picture = QPixmap(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outline, pen));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5),
                            GameHubCard::kRadius, GameHubCard::kRadius);
    const QRectF iconBox(kPadding, (size.height() - GameHubCard::kIconBox) / 2.0, GameHubCard::kIconBox,
                         GameHubCard::kIconBox);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tile);
    painter.drawRoundedRect(iconBox, 8, 8);
    painter.end();
    QPixmapCache::insert(key, picture);
    return picture;
}

} // namespace

GameHubCard::GameHubCard(const GameInfo& info, QWidget* parent)
    : QAbstractButton(parent), m_info(info), m_titleFont(roleFont(kTitleRole)),
      m_descriptionFont(roleFont(kDescriptionRole))
{
    setObjectName(QStringLiteral("game-card-") + info.id);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(info.title);
    setAccessibleDescription(info.description);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(this, &QAbstractButton::clicked, this,
            [this] { goTo(this, QStringLiteral("/games/") + m_info.id); });
}

bool GameHubCard::readsWholeAt(int width) const
{
    return breakTextLines(m_info.description, m_descriptionFont, textWidthAt(width)).size() <= kDescriptionLines;
}

bool GameHubCard::cutsText() const
{
    return titleIsCut() || !readsWholeAt(width());
}

bool GameHubCard::titleIsCut() const
{
    return oneLineAdvance(m_info.title, m_titleFont) > textWidthAt(width());
}

int GameHubCard::heightForWidth(int width) const
{
    const int text = blockHeight(m_titleFont, kTitleRole, 1) + space::xxs +
                     blockHeight(m_descriptionFont, kDescriptionRole,
                                 descriptionLineCount(m_info, m_descriptionFont, textWidthAt(width)));
    return 2 * kPadding + std::max(kIconBox, text);
}

QSize GameHubCard::sizeHint() const
{
    return {260, heightForWidth(260)};
}

QSize GameHubCard::minimumSizeHint() const
{
    return {2 * kPadding + kIconBox + kChevron + 2 * kGap + 40, heightForWidth(160)};
}

QRect GameHubCard::titleRect() const
{
    const int textWidth = textWidthAt(width());
    const int titleHeight = blockHeight(m_titleFont, kTitleRole, 1);
    const int descriptionHeight = blockHeight(m_descriptionFont, kDescriptionRole,
                                              descriptionLineCount(m_info, m_descriptionFont, textWidth));
    const int textTop = (height() - titleHeight - space::xxs - descriptionHeight) / 2;
    return {kPadding + kIconBox + kGap, textTop, textWidth, titleHeight};
}

QRect GameHubCard::descriptionRect() const
{
    const QRect title = titleRect();
    return {title.x(), title.bottom() + 1 + space::xxs, title.width(),
            blockHeight(m_descriptionFont, kDescriptionRole,
                        descriptionLineCount(m_info, m_descriptionFont, title.width()))};
}

void GameHubCard::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    update();
}

bool GameHubCard::event(QEvent* event)
{
    // A title cut at a narrow width reads whole in a tooltip over it.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (titleIsCut() && titleRect().contains(help->pos()))
            QToolTip::showText(help->globalPos(), m_info.title, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractButton::event(event);
}

void GameHubCard::paintTexts(QPainter& painter, const AppTokens& tokens)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRect title = titleRect();
    painter.setPen(tokens.foreground);
    const QString titleLine =
        QFontMetricsF(m_titleFont).elidedText(m_info.title, Qt::ElideRight, qreal(title.width()));
    drawLines(painter, title.topLeft(), m_titleFont, kTitleRole, {titleLine});
    painter.setPen(tokens.mutedForeground);
    drawLines(painter, descriptionRect().topLeft(), m_descriptionFont, kDescriptionRole,
              descriptionLines(m_info, m_descriptionFont, title.width()));
    painter.restore();
}

void GameHubCard::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = tokens.card;
    if (isEnabled() && (m_hovered || isDown()))
        fill = lerpColor(tokens.card, tokens.accent, 0.35);
    const bool focused = showsKeyboardFocus(this);
    painter.drawPixmap(0, 0,
                       boxPicture(size(), devicePixelRatioF(), fill, focused ? tokens.ring : tokens.border,
                                  focused ? 2.0 : 1.0, withOpacity(tokens.muted, 0.55)));

    const QRectF iconBox(kPadding, (height() - kIconBox) / 2.0, kIconBox, kIconBox);
    Icons::paint(painter, iconBox, IconId(m_info.icon), tokens.foreground, 18);
    const QRectF chevron(width() - kPadding - kChevron, (height() - kChevron) / 2.0, kChevron, kChevron);
    Icons::paint(painter, chevron, IconId(kChevronGlyph), tokens.mutedForeground, kChevron);
    paintTexts(painter, tokens);
}

void GameHubCard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void GameHubCard::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void GameHubCard::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace rurevuru

#include "moc_game_hub_card.cpp"
