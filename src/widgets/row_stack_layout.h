#pragma once

#include <QBoxLayout>

#include <array>
#include <vector>

namespace rurevuru {

class CachedBoxLayout;

// A top-to-bottom list of rows that measures a row only when that row changed.
//
// Qt's box layout forgets every item's sizes whenever anything in its widget changes, and
// asks each of them again (size hint, minimum, maximum, height for the width) on the next
// pass: a list of several hundred rows then costs a measure of every row for one row
// added. Here a row whose own layout is a `CachedBoxLayout` keeps its sizes until that
// layout is invalidated (its contents changed), and the list keeps its totals and its
// placement until a row changes, comes, goes, is shown or hidden; adding a row measures
// that row alone. A row's sizes must come from its layout (no fixed sizes set on the row
// itself). Rows of any other kind, spacers and nested layouts are asked on every pass.
//
// Rows always get the height they ask for the width (a list is never squeezed; its parents
// make room, as in a scrolling page) and the full width, less the margins.
class RowStackLayout : public QBoxLayout
{
public:
    explicit RowStackLayout(QWidget* parent = nullptr);

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    int minimumHeightForWidth(int width) const override { return heightForWidth(width); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    void setGeometry(const QRect& rect) override;
    void invalidate() override;
    QLayoutItem* takeAt(int index) override;

private:
    // Heights for the last few widths asked: a scroll area asks at more than one per pass.
    class HeightsByWidth
    {
    public:
        const int* find(int width) const
        {
            for (const auto& [known, height] : m_slots) {
                if (known == width)
                    return &height;
            }
            return nullptr;
        }
        void remember(int width, int height)
        {
            m_slots[std::size_t(m_next)] = {width, height};
            m_next = (m_next + 1) % int(m_slots.size());
        }
        void clear() { *this = HeightsByWidth(); }

    private:
        std::array<std::pair<int, int>, 4> m_slots{{{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}};
        int m_next = 0;
    };
    struct RowSizes
    {
        quint64 generation = 0;
        bool known = false;
        QSize hint;
        QSize minimum;
        HeightsByWidth heights;
    };
    // What is known of the item at one index. After `forgetIfChanged` there is one entry
    // per item, in order, with sizes that can be trusted: the passes that follow walk these
    // records alone, without asking hundreds of items what they already said.
    struct Entry
    {
        const QLayoutItem* item = nullptr;
        QWidget* widget = nullptr;
        const QLayout* layout = nullptr;
        const CachedBoxLayout* cached = nullptr;
        RowSizes sizes;
    };
    Entry& entryFor(int index, QLayoutItem* item) const;
    // The item's height for the width, from what the row remembers when it can.
    int itemHeight(int index, int width) const;
    // The row's sizes, measured again when its layout changed since they were taken.
    const RowSizes& sizesOf(Entry& entry) const;
    void measureHints() const;
    // Whether the set of rows shown differs from the last pass (and remembers this one).
    bool shownChanged() const;
    // Brings the entries up to date and forgets the totals and the placement when something
    // changed since they were taken.
    void forgetIfChanged() const;
    void markChanged() const { m_changed = true; }

    mutable std::vector<Entry> m_entries;
    // Per item: shown (1) or not (0) on the last pass.
    mutable std::vector<char> m_shownSeen;
    // Invalidated since the rows were last looked at.
    mutable bool m_invalidated = true;
    // Something changed that the totals and the placement do not reflect yet.
    mutable bool m_changed = true;
    // Some item cannot say when it changes: every invalidation counts as a change.
    mutable bool m_hasUntracked = false;
    mutable int m_countSeen = -1;
    mutable int m_spacingSeen = -1;
    mutable QMargins m_marginsSeen;
    mutable QRect m_placed;
    mutable bool m_hintsKnown = false;
    mutable QSize m_hint;
    mutable QSize m_minimum;
    mutable HeightsByWidth m_totals;
};

} // namespace rurevuru
