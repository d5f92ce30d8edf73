/*
 * Draws a clickable tile whose colours come from a palette function called with the current theme
 * tokens and a look number. setLook keeps the old look and starts a fade, each step of which
 * repaints, and paintEvent blends the two looks while the fade runs. The text is a child label,
 * centred by resizeEvent inside the padding. Hover tint and focus ring are added at paint time and
 * only while the tile is reactive.
 */
#include "features/games/game_tile.h"

#include "theme/focus_ring.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

namespace rurevuru {

GameTile::GameTile(Palette palette, qreal radius, QWidget* parent)
    : QAbstractButton(parent), m_palette(std::move(palette)), m_radius(radius), m_label(new TextLabel(this)),
      m_fade(new QVariantAnimation(this))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Presses on the text must reach the tile beneath, or only the space around the label would be
    // clickable.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setWordWrap(true);
    m_fade->setDuration(kFadeMs);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    connect(m_fade, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void GameTile::setText(const QString& text)
{
    m_label->setText(text);
    setAccessibleName(text);
    updateGeometry();
    // New text can need another height while the tile keeps its size, so the label is centred
    // again here; the null event skips the base handler.
    resizeEvent(nullptr);
}

QString GameTile::text() const
{
    return m_label->text();
}

void GameTile::setPadding(int padding)
{
    m_padding = padding;
    updateGeometry();
}

void GameTile::setLook(int look)
{
    if (look == m_look)
        return;
    m_previousLook = m_look;
    m_look = look;
    // Starting a running animation does nothing, so it is stopped first to make a second change of
    // look fade from the beginning.
    m_fade->stop();
    m_fade->start();
    update();
}

void GameTile::setReactive(bool reactive)
{
    m_reactive = reactive;
    setCursor(reactive ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

int GameTile::heightForWidth(int width) const
{
    // With a padding of 8, a width of 200 leaves 184 for the text, and 16 is added to the height
    // the label needs there.
    return m_label->heightForWidth(std::max(1, width - 2 * m_padding)) + 2 * m_padding;
}

QSize GameTile::sizeHint() const
{
    return {200, heightForWidth(200)};
}

QSize GameTile::minimumSizeHint() const
{
    // One line: the height a width needs comes from heightForWidth, and a minimum taken at a
    // sliver of width would make the page far taller than its content.
    return {2 * m_padding + 16, 2 * m_padding + m_label->minimumSizeHint().height()};
}

void GameTile::resizeEvent(QResizeEvent* event)
{
    if (event)
        QAbstractButton::resizeEvent(event);
    const QRect inner = rect().adjusted(m_padding, m_padding, -m_padding, -m_padding);
    // Text taller than the padded area is limited to it; shorter text gets half the spare height
    // above it, so 20 in an area of 60 starts 20 down.
    const int h = std::min(inner.height(), m_label->heightForWidth(std::max(1, inner.width())));
    m_label->setGeometry(inner.x(), inner.y() + (inner.height() - h) / 2, inner.width(), h);
}

void GameTile::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    const Colors to = m_palette(tokens, m_look);
    Colors shown = to;
    if (m_fade->state() == QAbstractAnimation::Running) {
        const Colors from = m_palette(tokens, m_previousLook);
        const double t = m_fade->currentValue().toDouble();
        shown = {lerpColor(from.fill, to.fill, t), lerpColor(from.outline, to.outline, t)};
    }
    if (m_reactive && (m_hovered || isDown()))
        shown.fill = lerpColor(shown.fill, tokens.accent, 0.6);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool ring = m_reactive && showsKeyboardFocus(this);
    painter.setPen(ring ? QPen(tokens.ring, 2.0)
                        : (shown.outline.alpha() == 0 ? QPen(Qt::NoPen) : QPen(shown.outline, 1.0)));
    painter.setBrush(shown.fill);
    // The half-pixel inset keeps a one-pixel outline on whole pixels and inside the tile.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
}

void GameTile::mousePressEvent(QMouseEvent* event)
{
    if (!m_reactive) {
        // The base class never sees the press, so the button does not go down and the release
        // makes no click.
        event->ignore();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void GameTile::keyPressEvent(QKeyEvent* event)
{
    if (!m_reactive && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return)) {
        event->ignore();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void GameTile::enterEvent(QEnterEvent* event)
{
    // Recorded even while the tile is not reactive, so one made reactive under the pointer shows
    // its tint at once.
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void GameTile::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace rurevuru

#include "moc_game_tile.cpp"
