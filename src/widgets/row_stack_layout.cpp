#include "widgets/row_stack_layout.h"

#include "widgets/cached_box_layout.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace rurevuru {

RowStackLayout::RowStackLayout(QWidget* parent) : QBoxLayout(QBoxLayout::TopToBottom, parent) {}

RowStackLayout::Entry& RowStackLayout::entryFor(int index, QLayoutItem* item) const
{
    if (m_entries.size() <= std::size_t(index))
        m_entries.resize(std::size_t(index) + 1);
    Entry& entry = m_entries[std::size_t(index)];
    QWidget* row = item->widget();
    const QLayout* own = row != nullptr ? row->layout() : nullptr;
    // Another item here (one was inserted before it) or a new layout: start again.
    if (entry.item != item || entry.layout != own) {
        entry = Entry{item, row, own, dynamic_cast<const CachedBoxLayout*>(own), RowSizes{}};
        if (entry.cached != nullptr) {
            auto* cached = const_cast<CachedBoxLayout*>(entry.cached);
            cached->setInvalidationListener([list = QPointer<const RowStackLayout>(this)] {
                if (list)
                    list->markChanged();
            });
        }
    }
    if (entry.cached == nullptr)
        m_hasUntracked = true;
    return entry;
}

const RowStackLayout::RowSizes& RowStackLayout::sizesOf(Entry& entry) const
{
    RowSizes& sizes = entry.sizes;
    if (!sizes.known || sizes.generation != entry.cached->generation()) {
        auto* item = const_cast<QLayoutItem*>(entry.item);
        sizes = RowSizes{};
        sizes.generation = entry.cached->generation();
        sizes.hint = item->sizeHint();
        sizes.minimum = item->minimumSize();
        sizes.known = true;
    }
    return sizes;
}

int RowStackLayout::itemHeight(int index, int width) const
{
    Entry& entry = m_entries[std::size_t(index)];
    auto* item = const_cast<QLayoutItem*>(entry.item);
    if (entry.cached == nullptr)
        return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
    RowSizes& sizes = entry.sizes;
    if (const int* known = sizes.heights.find(width))
        return *known;
    const int height = item->hasHeightForWidth() ? item->heightForWidth(width) : sizes.hint.height();
    sizes.heights.remember(width, height);
    return height;
}

bool RowStackLayout::shownChanged() const
{
    // A row shown or hidden tells its parent's layout, not this one, and Qt lays the list
    // out before the row hears of it itself; so which rows show is compared instead.
    const int items = count();
    bool changed = int(m_shownSeen.size()) != items;
    m_shownSeen.resize(std::size_t(items));
    for (int i = 0; i < items; ++i) {
        const char shown = itemAt(i)->isEmpty() ? 0 : 1;
        if (m_shownSeen[std::size_t(i)] != shown) {
            m_shownSeen[std::size_t(i)] = shown;
            changed = true;
        }
    }
    return changed;
}

void RowStackLayout::forgetIfChanged() const
{
    // A row shown or hidden invalidates the layouts of its parent widget, this one among
    // them, before they are asked again; so the rows are looked at only after that.
    bool shown = false;
    if (m_invalidated) {
        m_invalidated = false;
        shown = shownChanged();
    }
    if (!m_changed && !shown && count() == m_countSeen && spacing() == m_spacingSeen &&
        contentsMargins() == m_marginsSeen)
        return;
    m_changed = false;
    m_countSeen = count();
    m_spacingSeen = spacing();
    m_marginsSeen = contentsMargins();
    m_hasUntracked = false; // found again by the walk that follows
    m_hintsKnown = false;
    m_totals.clear();
    m_placed = QRect();
    // Every item gets its entry now, hidden ones too, so that their changes are heard, and
    // a row whose layout changed is measured again once, here, rather than on every pass.
    if (m_shownSeen.size() != std::size_t(count()))
        shownChanged();
    m_entries.resize(std::size_t(count()));
    for (int i = 0; i < count(); ++i) {
        Entry& entry = entryFor(i, itemAt(i));
        if (entry.cached != nullptr && m_shownSeen[std::size_t(i)])
            sizesOf(entry);
    }
}

Qt::Orientations RowStackLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

int RowStackLayout::heightForWidth(int width) const
{
    forgetIfChanged();
    if (const int* known = m_totals.find(width))
        return *known;
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right();
    int height = margins.top() + margins.bottom();
    int shown = 0;
    for (int i = 0; i < m_countSeen; ++i) {
        if (!m_shownSeen[std::size_t(i)])
            continue;
        height += itemHeight(i, inner);
        ++shown;
    }
    if (shown > 1)
        height += spacing() * (shown - 1);
    m_totals.remember(width, height);
    return height;
}

void RowStackLayout::measureHints() const
{
    forgetIfChanged();
    if (m_hintsKnown)
        return;
    int hintWidth = 0;
    int hintHeight = 0;
    int minimumWidth = 0;
    int minimumHeight = 0;
    int shown = 0;
    for (int i = 0; i < m_countSeen; ++i) {
        if (!m_shownSeen[std::size_t(i)])
            continue;
        Entry& entry = m_entries[std::size_t(i)];
        QSize hint;
        QSize minimum;
        if (entry.cached != nullptr) {
            const RowSizes& sizes = sizesOf(entry);
            hint = sizes.hint;
            minimum = sizes.minimum;
        } else {
            hint = entry.item->sizeHint();
            minimum = entry.item->minimumSize();
        }
        hintWidth = std::max(hintWidth, hint.width());
        minimumWidth = std::max(minimumWidth, minimum.width());
        hintHeight += hint.height();
        minimumHeight += minimum.height();
        ++shown;
    }
    const int gaps = shown > 1 ? spacing() * (shown - 1) : 0;
    const QMargins margins = contentsMargins();
    const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
    m_hint = QSize(hintWidth, hintHeight + gaps) + frame;
    m_minimum = QSize(minimumWidth, minimumHeight + gaps) + frame;
    m_hintsKnown = true;
}

QSize RowStackLayout::sizeHint() const
{
    measureHints();
    return m_hint;
}

QSize RowStackLayout::minimumSize() const
{
    measureHints();
    return m_minimum;
}

QSize RowStackLayout::maximumSize() const
{
    return QSize(QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX);
}

void RowStackLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    forgetIfChanged();
    // Nothing changed and the list has not moved: every row is where it belongs.
    if (rect == m_placed)
        return;
    m_placed = rect;
    const QRect inner = rect.marginsRemoved(contentsMargins());
    int y = inner.top();
    bool first = true;
    for (int i = 0; i < m_countSeen; ++i) {
        if (!m_shownSeen[std::size_t(i)])
            continue;
        if (!first)
            y += spacing();
        first = false;
        const int height = itemHeight(i, inner.width());
        const QRect place(inner.left(), y, inner.width(), height);
        // A row that keeps its place is not touched: moving hundreds of rows to where they
        // already are still costs each of them a pass through Qt's geometry code.
        const Entry& entry = m_entries[std::size_t(i)];
        if (entry.widget == nullptr || entry.widget->geometry() != place)
            const_cast<QLayoutItem*>(entry.item)->setGeometry(place);
        y += height;
    }
}

void RowStackLayout::invalidate()
{
    // Qt invalidates a nested layout on every pass of its widget, changed or not; only an
    // item that cannot report its own changes makes that count as one.
    if (m_hasUntracked)
        markChanged();
    m_invalidated = true;
    QBoxLayout::invalidate();
}

QLayoutItem* RowStackLayout::takeAt(int index)
{
    QLayoutItem* item = QBoxLayout::takeAt(index);
    // The items after it move up one place; so do their entries.
    if (item != nullptr && index >= 0 && std::size_t(index) < m_entries.size())
        m_entries.erase(m_entries.begin() + index);
    markChanged();
    return item;
}

} // namespace rurevuru
