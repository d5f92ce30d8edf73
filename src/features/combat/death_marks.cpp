/*
 * Draws a row of round marks and a letter after them, with no child widgets. sizeHint() and
 * paintEvent() work from the same constants and marksWidth(), so a change to the spacing reaches
 * both.
 */
#include "features/combat/death_marks.h"

#include "theme/app_tokens.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace rurevuru {
namespace {

constexpr qreal kMark = 10;
constexpr qreal kGap = 4;
constexpr qreal kLetterGap = 6;

qreal marksWidth()
{
    // Gaps stand only between marks: 3 * 10 + 2 * 4 = 38.
    return DeathMarks::kMarks * kMark + (DeathMarks::kMarks - 1) * kGap;
}

} // namespace

DeathMarks::DeathMarks(const QString& letter, QWidget* parent) : QWidget(parent), m_letter(letter)
{
    setFont(roleFont(TypeRole::DetailStrong));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DeathMarks::setCount(std::int64_t count)
{
    // Clamped while still 64 bits wide, so a huge count cannot wrap in the int: 5 shows as 3, -1
    // as 0.
    const int shown = int(std::clamp<std::int64_t>(count, 0, kMarks));
    if (shown == m_count)
        return;
    m_count = shown;
    update();
}

QSize DeathMarks::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The marks and letter gap take 38 + 6 = 44, then comes the letter and one spare pixel.
    return {int(std::ceil(marksWidth() + kLetterGap)) + metrics.horizontalAdvance(m_letter) + 1,
            std::max(int(kMark) + 2, metrics.height())};
}

void DeathMarks::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal top = (height() - kMark) / 2;
    painter.setPen(QPen(tokens.mutedForeground, 1));
    for (int i = 0; i < kMarks; ++i) {
        painter.setBrush(i < m_count ? QBrush(tokens.foreground) : QBrush(Qt::NoBrush));
        // Each circle is 9 wide and set in by 0.5, so with its 1 wide outline it fills exactly 10;
        // they start at 0, 14 and 28.
        painter.drawEllipse(QRectF(i * (kMark + kGap) + 0.5, top + 0.5, kMark - 1, kMark - 1));
    }
    painter.setPen(tokens.mutedForeground);
    const QRectF letter(marksWidth() + kLetterGap, 0, width() - marksWidth() - kLetterGap, height());
    painter.drawText(letter, Qt::AlignLeft | Qt::AlignVCenter, m_letter);
}

} // namespace rurevuru

#include "moc_death_marks.cpp"
