#pragma once

#include <QBoxLayout>

#include <array>
#include <functional>

namespace rurevuru {

// A box layout that remembers its height for several widths at once.
//
// QBoxLayout keeps the height of one width only, and a scroll area asks a long page at
// more than one width in every pass (its minimum and its real width, with and without the
// scroll bar), so each pass used to measure every row of every open section again. With
// a few widths remembered, a part of the page that did not change answers at once and one
// edit measures only the part that changed. The widths are forgotten whenever the layout
// is invalidated: a child widget's size hint changed, an item came or went, or the layout
// was activated (which invalidates every layout nested in it).
class CachedBoxLayout : public QBoxLayout
{
public:
    explicit CachedBoxLayout(Direction direction, QWidget* parent = nullptr);

    // With this set, a top-to-bottom layout given less height than its items need for the
    // width lets them run past its bottom instead of squeezing them. A list that grows is
    // laid out once at its old height before its parents catch up (Qt does so when a new
    // row is shown); squeezing would resize every row, and every section around it, only
    // for the next pass to resize them back. For content whose parents always make room,
    // as in a scrolling page.
    void setNeverSqueeze(bool never) { m_neverSqueeze = never; }

    // Moves on every invalidation: a parent that keeps this layout's sizes for its own
    // widget knows from it whether they may have changed.
    quint64 generation() const { return m_generation; }
    // Called on every invalidation, once the sizes are forgotten.
    void setInvalidationListener(std::function<void()> listener) { m_listener = std::move(listener); }

    int heightForWidth(int width) const override;
    int minimumHeightForWidth(int width) const override;
    void invalidate() override;
    void setGeometry(const QRect& rect) override;

private:
    struct Measure
    {
        int width = -1;
        int height = -1;
        int minimum = -1;
    };
    const Measure& measure(int width) const;

    mutable std::array<Measure, 8> m_measures;
    mutable int m_next = 0;
    bool m_neverSqueeze = false;
    quint64 m_generation = 0;
    std::function<void()> m_listener;
};

} // namespace rurevuru
