/*
 * Draws a row of labelled segments and turns a click on one into a signal carrying its value.
 * Painting, hit testing and the size hint all derive from the same label widths, so a click lands
 * on the segment that is seen there. A click changes nothing in the widget itself: the tint moves
 * when the owner answers changed with setValue, which emits nothing back.
 */
#include "features/characters/builder/source_group.h"

#include "theme/app_tokens.h"
#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace rurevuru::builder {

namespace {

constexpr double kRadius = 8;
constexpr double kSelectedOpacity = 0.18;
constexpr int kHeight = 32;

QFont segmentFont()
{
    QFont font = roleFont(TypeRole::CaptionStrong);
    font.setWeight(QFont::DemiBold);
    return font;
}

} // namespace

const std::array<SourceGroup::Segment, 3>& SourceGroup::segments()
{
    static const std::array<Segment, 3> all = {{
        {QStringLiteral("srd"), QStringLiteral("5th Edition")},
        {QStringLiteral("homebrew"), QStringLiteral("Homebrew")},
        {QStringLiteral("both"), QStringLiteral("Both")},
    }};
    return all;
}

SourceGroup::SourceGroup(const QString& value, QWidget* parent) : QWidget(parent), m_value(value)
{
    setObjectName(QStringLiteral("sourceGroup"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// A value that matches no segment leaves all three untinted.
void SourceGroup::setValue(const QString& value)
{
    if (value == m_value)
        return;
    m_value = value;
    update();
}

int SourceGroup::segmentWidth(int index) const
{
    return QFontMetrics(segmentFont()).horizontalAdvance(segments()[std::size_t(index)].label) +
           2 * space::lg;
}

// Adds up the widths before index: with widths 90, 80 and 50, segment 2 starts at 170. The index
// must be 0 to 2, since it isn't checked.
QRect SourceGroup::segmentRect(int index) const
{
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += segmentWidth(i);
    return {left, 0, segmentWidth(index), height()};
}

QSize SourceGroup::sizeHint() const
{
    int width = 0;
    for (int i = 0; i < int(segments().size()); ++i)
        width += segmentWidth(i);
    // The extra pixel holds the outline's right edge, just past the last segment.
    return {width + 1, kHeight};
}

void SourceGroup::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    // Half a pixel in, a 1-pixel pen covers whole pixels and stays inside the widget.
    outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter.setFont(segmentFont());
    for (int i = 0; i < int(segments().size()); ++i) {
        const Segment& segment = segments()[std::size_t(i)];
        const QRect box = segmentRect(i);
        const bool chosen = segment.value == m_value;
        if (chosen) {
            QPainterPath fill;
            fill.addRect(box);
            // Clipping to the outline keeps an end segment's tint inside the rounded corners.
            painter.fillPath(outline.intersected(fill), withOpacity(tokens.primary, kSelectedOpacity));
        }
        if (i > 0) {
            painter.setPen(QPen(tokens.border, 1));
            painter.drawLine(QPointF(box.left() + 0.5, 0), QPointF(box.left() + 0.5, height()));
        }
        painter.setPen(chosen ? tokens.primary : tokens.mutedForeground);
        painter.drawText(box, Qt::AlignCenter, segment.label);
    }
    painter.setPen(QPen(tokens.border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

// The release position decides, and the segment already chosen emits changed again.
void SourceGroup::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    for (int i = 0; i < int(segments().size()); ++i) {
        if (segmentRect(i).contains(event->position().toPoint())) {
            emit changed(segments()[std::size_t(i)].value);
            return;
        }
    }
}

} // namespace rurevuru::builder

#include "moc_source_group.cpp"
