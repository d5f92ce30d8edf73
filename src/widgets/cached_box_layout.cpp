#include "widgets/cached_box_layout.h"

namespace rurevuru {

CachedBoxLayout::CachedBoxLayout(Direction direction, QWidget* parent) : QBoxLayout(direction, parent) {}

const CachedBoxLayout::Measure& CachedBoxLayout::measure(int width) const
{
    for (const Measure& known : m_measures) {
        if (known.width == width)
            return known;
    }
    Measure& slot = m_measures[std::size_t(m_next)];
    m_next = (m_next + 1) % int(m_measures.size());
    // The box's own one-width cache now holds this width, so asking it for the minimum
    // (which asks heightForWidth again, through this class) measures nothing twice.
    slot = {width, QBoxLayout::heightForWidth(width), -1};
    slot.minimum = QBoxLayout::minimumHeightForWidth(width);
    return slot;
}

int CachedBoxLayout::heightForWidth(int width) const
{
    if (!hasHeightForWidth())
        return -1;
    return measure(width).height;
}

int CachedBoxLayout::minimumHeightForWidth(int width) const
{
    if (!hasHeightForWidth())
        return -1;
    return measure(width).minimum;
}

void CachedBoxLayout::setGeometry(const QRect& rect)
{
    QRect given = rect;
    if (m_neverSqueeze && direction() == TopToBottom && hasHeightForWidth())
        given.setHeight(qMax(given.height(), heightForWidth(given.width())));
    QBoxLayout::setGeometry(given);
}

void CachedBoxLayout::invalidate()
{
    m_measures.fill(Measure{});
    ++m_generation;
    QBoxLayout::invalidate();
    if (m_listener)
        m_listener();
}

} // namespace rurevuru
