#pragma once

#include <QBoxLayout>

#include <array>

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

    int heightForWidth(int width) const override;
    int minimumHeightForWidth(int width) const override;
    void invalidate() override;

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
};

} // namespace rurevuru
