#pragma once

#include "router/location.h"
#include "router/route_match.h"

#include <QWidget>

namespace rurevuru {

class RenderScheduler;
class StateContainer;

// What the route hands a page: its parameters and the location on screen.
struct PageRoute
{
    PageParams params;
    Location location;
};

// The base of every page the route table builds. A page is made with the route's
// parameters and the location on screen, so it can build itself from them at once; a
// later navigation that keeps the page (same component and key at the same place in its
// stack) hands it the new ones through setRoute. Pages change page only through go().
//
// A page draws itself in render(). Its watched values call requestRender(): the page then
// renders once at the next turn of the event loop however many of them delivered, and not
// at all while it lies beneath another page of its stack; it catches up once before it
// shows again.
class RoutePage : public QWidget
{
    Q_OBJECT

public:
    RoutePage(StateContainer& container, PageRoute route, QWidget* parent = nullptr);
    ~RoutePage() override;

    StateContainer& container() const { return m_container; }
    const PageParams& params() const { return m_route.params; }
    const Location& location() const { return m_route.location; }

    void setRoute(const PageParams& params, const Location& location);

    // Whether a render is waiting for the next turn of the event loop.
    bool renderPending() const;
    // Whether a render its data asked for waits for the page to show.
    bool renderWaits() const;
    // Hidden in a window that shows: another page of the stack lies over this one.
    bool beneathAnotherPage() const;
    // A page made ahead of its visit, out of sight: its first render, which waits for the
    // page to show, runs now instead.
    void renderAhead();
    // Whether a visit that brings this page to a branch not on screen makes it out of sight
    // and shows it a few turns later, each step well inside a frame, rather than making,
    // styling and laying it out in the click's turn; the page on screen stays meanwhile.
    bool opensInSteps() const { return m_opensInSteps; }
    // Whether, opening in steps, the page is also laid out at its size and its texts shaped
    // out of sight before it shows, each in a turn of its own: the turn that shows it and the
    // one that paints it then carry neither.
    bool laysOutBeforeShowing() const { return m_laysOutBeforeShowing; }
    // Makes the next part of the page's first view that it left to make after itself, out of
    // sight, in a turn of its own once the page is styled; whether there was one. A page
    // opening in steps is given this turn by its stack before it shows; a page that shows
    // with parts still to make makes them as it shows.
    virtual bool makeNextPart() { return false; }
    // Draws now, laid out out of sight at its size, what the page's first paint would draw
    // at length and then only copy (a year's grid); whether there was any. A page laid out
    // before it shows is given a turn for it of its own before it shows.
    virtual bool drawAhead() { return false; }
    // Whether the page is still making itself over the next turns; the pages beneath it in
    // its stack wait to be made until it is done.
    virtual bool opening() const { return false; }

protected:
    // Brings the widgets up to date with the watched values; updates in place.
    virtual void render() {}
    // Runs instead of render in a turn that finds the page beneath another one.
    virtual void renderBeneath() {}
    // Renders at the next turn of the event loop; the slot for every watched value.
    void requestRender();
    // Renders now (a page's first build, a new route), unless the page lies beneath another.
    void renderNow();
    // Renders when the page first shows, in its window, before its layout first runs and
    // before it paints: for a page whose first render shows many widgets.
    void renderWhenShown();
    // Runs after setRoute has stored the new parameters and location (not on construction).
    virtual void routeChanged() {}
    // Goes to a location of the route table; the page may be replaced as a result.
    void go(const QString& location) const;
    // For a page whose making, styling and first layout together take more than a frame.
    void openInSteps() { m_opensInSteps = true; }
    // For a page opening in steps whose layout and first paint together still take about a
    // frame in the turns that show and paint it.
    void openInStepsLaidOut()
    {
        m_opensInSteps = true;
        m_laysOutBeforeShowing = true;
    }

private:
    StateContainer& m_container;
    PageRoute m_route;
    RenderScheduler* m_renders;
    bool m_opensInSteps = false;
    bool m_laysOutBeforeShowing = false;
};

} // namespace rurevuru
