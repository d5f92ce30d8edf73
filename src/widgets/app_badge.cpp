/*
 * Measures and draws a short text in a pill, as a widget or directly with another widget's
 * painter. The widget's own painting goes through the same static function, so both look alike.
 * Measuring and drawing must use the same font and padding, or a badge at its full size would have
 * its text cut.
 */
#include "widgets/app_badge.h"

#include "theme/app_theme.h"
#include "theme/box_shadow_painter.h"
#include "theme/kept_text.h"
#include "theme/theme_controller.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace rurevuru {
namespace {

constexpr int kHeight = 24;
constexpr int kPaddingX = 10;

QFont badgeFont()
{
    return appFont(12, 500);
}

} // namespace

AppBadge::AppBadge(const QString& text, AppBadgeVariant variant, QWidget* parent)
    : QWidget(parent), m_text(text), m_variant(variant)
{
    // A layout may make the badge narrower than its hint but not wider, so the pill hugs its text.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
}

void AppBadge::setText(const QString& text)
{
    m_text = text;
    updateGeometry();
    update();
}

void AppBadge::setVariant(AppBadgeVariant variant)
{
    m_variant = variant;
    // A variant changes only colours, not the size, so a repaint is enough here, while a new text
    // also needs new geometry.
    update();
}

AppBadge::Colors AppBadge::colors() const
{
    return colorsOf(m_variant, tokensFor(this));
}

AppBadge::Colors AppBadge::colorsOf(AppBadgeVariant variant, const AppTokens& t)
{
    switch (variant) {
    case AppBadgeVariant::outline:
        return {Qt::transparent, t.border, t.foreground};
    case AppBadgeVariant::destructive:
        return {lerpColor(t.destructive, t.secondary, 0.86), lerpColor(t.destructive, t.border, 0.72),
                t.foreground};
    case AppBadgeVariant::primary:
        return {t.primary, Qt::transparent, t.primaryForeground};
    case AppBadgeVariant::secondary:
        // Leaves the switch for the return below, which also serves a value outside the enum.
        break;
    }
    return {t.secondary, Qt::transparent, t.secondaryForeground};
}

QSize AppBadge::sizeHint() const
{
    return sizeFor(m_text);
}

QSize AppBadge::sizeFor(const QString& text)
{
    const qreal advance = QFontMetricsF(badgeFont()).horizontalAdvance(text);
    // Rounded up so the text fits: an advance of 41.3 gives 42 + 20 + 2 = 64, and painting takes
    // the same 22 off again, leaving 42.
    return {int(std::ceil(advance)) + 2 * kPaddingX + 2, kHeight};
}

QSize AppBadge::minimumSizeHint() const
{
    // The narrowest badge still has room for the ellipsis that stands for a cut text.
    const qreal ellipsis = QFontMetricsF(badgeFont()).horizontalAdvance(QStringLiteral("\u2026"));
    return {int(std::ceil(ellipsis)) + 2 * kPaddingX + 2, kHeight};
}

void AppBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBadge(painter, QRectF(rect()), m_text, m_variant, tokensFor(this));
}

void AppBadge::paintBadge(QPainter& painter, const QRectF& box, const QString& text, AppBadgeVariant variant,
                          const AppTokens& tokens)
{
    const Colors c = colorsOf(variant, tokens);
    // A radius of 999 on a 24-high box is a full half circle at each end.
    paintRoundedBox(painter, box, box.height() / 2, c.fill, c.border);
    const QRectF textBox = box.adjusted(kPaddingX + 1, 0, -kPaddingX - 1, 0);
    const QFontMetricsF metrics(badgeFont());
    painter.setFont(badgeFont());
    painter.setPen(c.text);
    drawTextKept(painter, textBox, Qt::AlignCenter, elidedKept(badgeFont(), text, textBox.width()));
}

} // namespace rurevuru

#include "moc_app_badge.cpp"
