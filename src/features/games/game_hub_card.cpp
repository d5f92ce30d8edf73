#include "features/games/game_hub_card.h"

#include "theme/focus_ring.h"
#include "theme/icons.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/text_lines.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/app_navigation.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

#include <algorithm>

namespace rurevuru {

namespace {

constexpr int kPadding = space::lg;
constexpr int kGap = space::lg;
constexpr int kChevron = 16;
constexpr char32_t kChevronGlyph = 57455; // chevron-right
constexpr int kDescriptionLines = 2;

int textWidthAt(int width)
{
    return std::max(1, width - 2 * kPadding - GameHubCard::kIconBox - kChevron - 2 * kGap);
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
    : QAbstractButton(parent), m_info(info), m_title(new TextLabel(this)), m_description(new TextLabel(this))
{
    setObjectName(QStringLiteral("game-card-") + info.id);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(info.title);
    setAccessibleDescription(info.description);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    m_title->setText(info.title);
    applyRole(m_title, TypeRole::Strong);
    m_title->setToolTipWhenCut(true);
    m_description->setText(info.description);
    applyRole(m_description, TypeRole::Caption);
    m_description->setColorToken(&AppTokens::mutedForeground);
    m_description->setWordWrap(true);
    m_description->setMaxLines(kDescriptionLines);
    for (TextLabel* label : {m_title, m_description})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(this, &QAbstractButton::clicked, this,
            [this] { goTo(this, QStringLiteral("/games/") + m_info.id); });
}

bool GameHubCard::readsWholeAt(int width) const
{
    return breakTextLines(m_info.description, m_description->textFont(), textWidthAt(width)).size() <=
           kDescriptionLines;
}

int GameHubCard::heightForWidth(int width) const
{
    const int text =
        m_title->sizeHint().height() + space::xxs + m_description->heightForWidth(textWidthAt(width));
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

void GameHubCard::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    const int textX = kPadding + kIconBox + kGap;
    const int textWidth = textWidthAt(width());
    const int titleHeight = m_title->sizeHint().height();
    const int descriptionHeight = m_description->heightForWidth(textWidth);
    const int textTop = (height() - titleHeight - space::xxs - descriptionHeight) / 2;
    m_title->setGeometry(textX, textTop, textWidth, titleHeight);
    m_description->setGeometry(textX, textTop + titleHeight + space::xxs, textWidth, descriptionHeight);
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
