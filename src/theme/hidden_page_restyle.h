#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace rurevuru {

class ControllerTimer;
class TimerSource;

// Keeps the pages a window holds out of sight (the pages of a stack other than the one it
// shows, a whole branch of pages among them) out of an application-wide restyle, and restyles
// them afterwards: a few widgets a turn once started, or a page whole the moment it shows,
// before it is painted, so that no page is ever seen in an old look or in none.
//
// The toolkit restyles only the widgets it has polished; holdBack() takes that mark off the
// hidden pages' widgets (they keep their look until restyled), and each is polished again
// with the application's style in force when its turn comes, as the toolkit would have done.
class HiddenPageRestyle : public QObject
{
public:
    // The timers are borrowed and must outlive this.
    explicit HiddenPageRestyle(TimerSource& timers, QObject* parent = nullptr);
    ~HiddenPageRestyle() override;

    // Takes the hidden pages of the application's visible windows, and the windows out of
    // sight, out of the next restyle.
    // Pages held back before and not restyled yet stay held back.
    void holdBack();
    // Takes the shown part of these windows out of the next restyle as well: they are
    // covered by a picture while they are restyled. A change of the application's palette
    // then reaches the widgets above their pieces alone; each piece takes it as its restyle
    // reaches it.
    void holdBackCovered(const QList<QWidget*>& windows);
    // Restyles the covered windows a few widgets a turn from the next turn on, and calls
    // `done` once they are whole.
    void restyleCovered(std::function<void()> done);
    bool restylingCovered() const { return !m_covered.isEmpty(); }
    // Restyles the hidden pages a few widgets a turn, from the next turn on, once the
    // covered windows are done.
    void start();
    // Restyles everything held back now.
    void finish();
    // Restyles now every widget that is not held back, for a change of theme that leaves
    // the application's style as it is.
    void restyleAllButHeldBack();
    // Runs the change of the application's style without telling the widgets held back that
    // their style changed: they are told when they are restyled.
    void runQuietly(const std::function<void()>& change);
    // The same over several changes in turns of their own: the widgets held back now are
    // not told of any change of style until endQuiet(), and are told when restyled after it.
    void beginQuiet();
    void endQuiet();
    bool isPending() const { return !m_pages.isEmpty() || !m_covered.isEmpty(); }
    // Restyles what was held back of a widget that shows, and of those inside it.
    void restyleShown(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step();
    // Restyles the first of the pages (held back pages or covered windows) from where it was
    // left, within the budget when one is given; true once it is whole.
    bool restyleFirst(QList<QPointer<QWidget>>& pages, const QElapsedTimer* budget);
    void restyleNow(QList<QPointer<QWidget>>& pages, qsizetype index);
    void unmark(QWidget* page, bool shownPart);
    // Keeps a change of the application's palette out of a held-back page until it is
    // restyled, and lets it in then.
    void shield(QWidget* page);
    void unshield(QWidget* page);
    // Shields the shown part of a covered window in pieces, each let go as the restyle
    // reaches it, and the pieces it never reached once the covered windows are whole.
    void shieldPieces(QWidget* window);
    void releasePieces();
    // Restyles a widget the restyle reached, letting the new palette into it first when it
    // is a shielded piece.
    void restyleReached(QWidget* widget);
    void watchShows();
    void settleIfDone();

    std::unique_ptr<ControllerTimer> m_turns;
    // Held-back pages, each the top of a subtree the restyle left out.
    QList<QPointer<QWidget>> m_pages;
    // Covered windows, whose shown part the restyle left out; restyled first.
    QList<QPointer<QWidget>> m_covered;
    std::function<void()> m_coveredDone;
    // The widgets of the first covered window, or else of the first page, parents first,
    // still to be restyled.
    QList<QPointer<QWidget>> m_queue;
    bool m_queueMade = false;
    bool m_started = false;
    bool m_filtering = false;
    // The held-back pages' own palettes, kept while the pages hold every colour.
    struct Shield
    {
        QPointer<QWidget> page;
        QPalette palette;
    };
    QHash<QWidget*, Shield> m_shields;
    // The shielded pieces of the covered windows.
    QList<QPointer<QWidget>> m_pieces;
    // The widgets kept from hearing of a change of style, while quiet.
    QList<QPointer<QWidget>> m_quiet;
};

} // namespace rurevuru
