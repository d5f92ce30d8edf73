/*
 * Draws a short text centred in a chip whose size comes from the text's own measure plus padding.
 * A new text asks the layout for a new size and then repaints.
 */
#include "features/characters/sheet/pill.h"

#include "theme/app_theme.h"
#include "theme/box_shadow_painter.h"
#include "theme/kept_box.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace rurevuru {
namespace {
constexpr int kPadX = 10;
constexpr int kPadY = 4;
} // namespace

Pill::Pill(const QString& text, QWidget* parent)
    : QWidget(parent), m_text(text), m_font(roleFont(TypeRole::Detail))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// An unchanged text returns early and costs no new layout.
void Pill::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

QSize Pill::sizeHint() const
{
    const QFontMetricsF metrics(m_font);
    // Rounded up so that a fraction can't cut the text: an advance of 41.3 gives 42 + 20 = 62.
    return {int(std::ceil(metrics.horizontalAdvance(m_text))) + 2 * kPadX,
            int(std::ceil(metrics.height())) + 2 * kPadY};
}

void Pill::paintEvent(QPaintEvent*)
{
    const AppTokens& t = tokensFor(this);
    QPainter painter(this);
    painter.drawPixmap(0, 0, keptBox(this, height() / 2.0, withOpacity(t.muted, 0.45), t.border));
    painter.setFont(m_font);
    painter.setPen(t.foreground);
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}

} // namespace rurevuru

#include "moc_pill.cpp"
