#include "theme/hidden_page_restyle.h"

#include "platform/timer_source.h"

#include <QApplication>
#include <QEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QWidget>

#include <vector>

namespace rurevuru {

namespace {

// What one turn spends restyling, well inside a frame.
constexpr qint64 kTurnBudgetNs = 3'000'000;

// The pieces a covered window is shielded in: subtrees of at most this many widgets, each
// taking the new palette in a turn of its own. Smaller subtrees take it at once, as a shield
// would cost them as much as the change.
constexpr int kPieceWidgets = 80;
constexpr int kLeastPieceWidgets = 4;

// The widgets of a window's visible part whose pages are out of sight: the pages of its
// stacks other than the current one.
void collectHiddenPages(QWidget* widget, QList<QWidget*>& pages)
{
    const bool stack = qobject_cast<QStackedWidget*>(widget) != nullptr;
    for (QObject* object : widget->children()) {
        if (!object->isWidgetType())
            continue;
        auto* child = static_cast<QWidget*>(object);
        if (child->isWindow())
            continue;
        if (child->isHidden()) {
            if (stack)
                pages.append(child);
            continue;
        }
        collectHiddenPages(child, pages);
    }
}

// Calls `visit` with each child widget a walk goes into: never a window of its own, and, when
// `shownPart`, none of the pages a stack holds out of sight.
template <typename Visit> void forChildren(QWidget* widget, bool shownPart, const Visit& visit)
{
    const bool stack = shownPart && qobject_cast<QStackedWidget*>(widget) != nullptr;
    for (QObject* object : widget->children()) {
        if (!object->isWidgetType())
            continue;
        auto* child = static_cast<QWidget*>(object);
        if (child->isWindow() || (stack && child->isHidden()))
            continue;
        visit(child);
    }
}

// The widget and those inside it, parents first, leaving out windows of their own and, for
// the shown part of a window, the pages its stacks hold out of sight.
template <typename List> void subtree(QWidget* widget, List& widgets, bool shownPart)
{
    widgets.append(widget);
    forChildren(widget, shownPart,
                [&widgets, shownPart](QWidget* child) { subtree(child, widgets, shownPart); });
}

// The widgets of a window's shown part in the order subtree() gives them, each with the
// number of widgets in its own subtree (itself included).
struct SizedWidget
{
    QWidget* widget;
    int size;
};

int sizedSubtree(QWidget* widget, std::vector<SizedWidget>& widgets)
{
    const std::size_t at = widgets.size();
    widgets.push_back({widget, 1});
    int size = 1;
    forChildren(widget, true, [&size, &widgets](QWidget* child) { size += sizedSubtree(child, widgets); });
    widgets[at].size = size;
    return size;
}

// Polishes a widget left out of a restyle with the style in force, as the toolkit polishes
// every widget it restyles, and tells it its style changed.
void restyle(QWidget* widget)
{
    if (widget == nullptr || widget->testAttribute(Qt::WA_WState_Polished))
        return;
    QStyle* appStyle = QApplication::style();
    if (widget->style() == appStyle)
        appStyle->polish(widget);
    else
        widget->setStyleSheet(widget->styleSheet());
    widget->setAttribute(Qt::WA_WState_Polished);
    if (!widget->testAttribute(Qt::WA_SetStyle)) {
        QEvent change(QEvent::StyleChange);
        QCoreApplication::sendEvent(widget, &change);
        widget->update();
    }
}

} // namespace

HiddenPageRestyle::HiddenPageRestyle(TimerSource& timers, QObject* parent)
    : QObject(parent), m_turns(timers.oneShot())
{}

HiddenPageRestyle::~HiddenPageRestyle()
{
    if (m_filtering && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(this);
}

void HiddenPageRestyle::unmark(QWidget* page, bool shownPart)
{
    // Only flags change on the way: no widget can go.
    QList<QWidget*> widgets;
    subtree(page, widgets, shownPart);
    for (QWidget* widget : widgets) {
        widget->setAttribute(Qt::WA_WState_Polished, false);
        // Marked unstyled as well: a sheet that looks the widget up before its restyle
        // then takes it in as a new widget, and forgets it when it goes.
        widget->setAttribute(Qt::WA_StyleSheet, false);
    }
}

void HiddenPageRestyle::holdBack()
{
    QList<QWidget*> pages;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            collectHiddenPages(window, pages);
        else
            pages.append(window); // a window out of sight is a page of its own
    }
    for (QWidget* page : pages) {
        if (!page->testAttribute(Qt::WA_WState_Polished) && !m_pages.contains(page))
            continue; // never styled yet: the toolkit styles it when it asks
        unmark(page, false);
        shield(page);
        if (!m_pages.contains(page))
            m_pages.append(page);
    }
    // The first page's queue may hold widgets just taken out again.
    m_queueMade = false;
    m_queue.clear();
    watchShows();
}

void HiddenPageRestyle::shield(QWidget* page)
{
    const auto it = m_shields.constFind(page);
    if (it != m_shields.cend() && it->page == page)
        return;
    // Every colour set on the page itself: the application's new palette reaches the page,
    // finds nothing to change and goes no further into it.
    const QPalette own = page->palette();
    QPalette whole = own;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            whole.setBrush(g, r, own.brush(g, r));
        }
    }
    page->setPalette(whole);
    m_shields.insert(page, {page, own});
}

void HiddenPageRestyle::unshield(QWidget* page)
{
    const auto it = m_shields.constFind(page);
    if (it == m_shields.cend())
        return;
    const Shield shield = *it;
    m_shields.erase(it);
    // The page's own colours as they were; the rest now from the palette in force.
    if (shield.page == page)
        page->setPalette(shield.palette);
}

void HiddenPageRestyle::holdBackCovered(const QList<QWidget*>& windows)
{
    for (QWidget* window : windows) {
        unmark(window, true);
        shieldPieces(window);
        if (!m_covered.contains(window))
            m_covered.append(window);
    }
    m_queueMade = false;
    m_queue.clear();
    watchShows();
}

void HiddenPageRestyle::shieldPieces(QWidget* window)
{
    // Beneath the window's picture nothing is seen: the new palette goes into it a piece a
    // turn, as each piece is restyled, rather than through the whole window at once. The
    // widgets above the pieces take it now.
    std::vector<SizedWidget> widgets;
    sizedSubtree(window, widgets);
    for (std::size_t i = 1; i < widgets.size();) {
        const SizedWidget& sized = widgets[i];
        if (sized.size > kPieceWidgets) {
            ++i;
            continue;
        }
        // A piece still shielded from a change before this one keeps its shield.
        if (sized.size >= kLeastPieceWidgets && !m_shields.contains(sized.widget)) {
            shield(sized.widget);
            m_pieces.append(sized.widget);
        }
        i += std::size_t(sized.size);
    }
}

void HiddenPageRestyle::releasePieces()
{
    // Left only by pieces that went out of the window's shown part before their turn.
    const QList<QPointer<QWidget>> pieces = std::move(m_pieces);
    m_pieces.clear();
    for (const QPointer<QWidget>& piece : pieces) {
        if (piece)
            unshield(piece);
    }
}

void HiddenPageRestyle::restyleCovered(std::function<void()> done)
{
    endQuiet();
    m_coveredDone = std::move(done);
    m_turns->start(std::chrono::milliseconds(0), [this] { step(); });
}

void HiddenPageRestyle::watchShows()
{
    if (isPending() && !m_filtering) {
        // A page shown is restyled before it paints.
        QCoreApplication::instance()->installEventFilter(this);
        m_filtering = true;
    }
}

void HiddenPageRestyle::start()
{
    endQuiet();
    m_started = true;
    if (!m_pages.isEmpty() && m_covered.isEmpty())
        m_turns->start(std::chrono::milliseconds(0), [this] { step(); });
    settleIfDone();
}

void HiddenPageRestyle::finish()
{
    endQuiet();
    m_coveredDone = nullptr;
    while (!m_covered.isEmpty())
        restyleFirst(m_covered, nullptr);
    while (!m_pages.isEmpty())
        restyleFirst(m_pages, nullptr);
    settleIfDone();
}

void HiddenPageRestyle::restyleAllButHeldBack()
{
    QList<QWidget*> widgets;
    for (QWidget* window : QApplication::topLevelWidgets())
        subtree(window, widgets, false);
    // All unmarked first: a widget with a sheet of its own restyles those inside it.
    QList<QPointer<QWidget>> styled;
    for (QWidget* widget : widgets) {
        if (widget->testAttribute(Qt::WA_WState_Polished)) {
            widget->setAttribute(Qt::WA_WState_Polished, false);
            styled.append(widget);
        }
    }
    for (const QPointer<QWidget>& widget : styled)
        restyle(widget);
}

void HiddenPageRestyle::runQuietly(const std::function<void()>& change)
{
    const bool quiet = m_quiet.isEmpty();
    if (quiet)
        beginQuiet();
    change();
    if (quiet)
        endQuiet();
}

void HiddenPageRestyle::beginQuiet()
{
    // The toolkit tells every widget without a style of its own that the style changed,
    // each time it changes; a page's worth of them re-measures itself for each.
    auto silence = [this](const QList<QPointer<QWidget>>& roots, bool shownPart) {
        for (const QPointer<QWidget>& root : roots) {
            if (root == nullptr)
                continue;
            QList<QWidget*> widgets;
            subtree(root, widgets, shownPart);
            for (QWidget* widget : widgets) {
                if (!widget->testAttribute(Qt::WA_WState_Polished) &&
                    !widget->testAttribute(Qt::WA_SetStyle)) {
                    widget->setAttribute(Qt::WA_SetStyle);
                    m_quiet.append(widget);
                }
            }
        }
    };
    silence(m_covered, true);
    silence(m_pages, false);
}

void HiddenPageRestyle::endQuiet()
{
    const QList<QPointer<QWidget>> quiet = std::move(m_quiet);
    m_quiet.clear();
    for (const QPointer<QWidget>& widget : quiet) {
        if (widget)
            widget->setAttribute(Qt::WA_SetStyle, false);
    }
}

void HiddenPageRestyle::step()
{
    QElapsedTimer budget;
    budget.start();
    while (!m_covered.isEmpty() || (m_started && !m_pages.isEmpty())) {
        if (!restyleFirst(m_covered.isEmpty() ? m_pages : m_covered, &budget) ||
            budget.nsecsElapsed() >= kTurnBudgetNs)
            break;
        if (m_covered.isEmpty() && m_coveredDone)
            break;
    }
    if (m_covered.isEmpty() && m_coveredDone) {
        // What is covered is whole: the pages out of sight wait for their own turns.
        auto done = std::move(m_coveredDone);
        m_coveredDone = nullptr;
        done();
    }
    settleIfDone();
    if (!m_covered.isEmpty() || (m_started && !m_pages.isEmpty()))
        m_turns->start(std::chrono::milliseconds(0), [this] { step(); });
}

bool HiddenPageRestyle::restyleFirst(QList<QPointer<QWidget>>& pages, const QElapsedTimer* budget)
{
    if (!m_queueMade) {
        m_queue.clear();
        if (pages.first() && &pages == &m_pages)
            unshield(pages.first());
        if (pages.first())
            subtree(pages.first(), m_queue, &pages == &m_covered);
        m_queueMade = true;
    }
    while (!m_queue.isEmpty()) {
        restyleReached(m_queue.takeFirst());
        if (budget != nullptr && !m_queue.isEmpty() && budget->nsecsElapsed() >= kTurnBudgetNs)
            return false;
    }
    pages.removeFirst();
    m_queueMade = false;
    if (&pages == &m_covered && m_covered.isEmpty())
        releasePieces();
    return true;
}

void HiddenPageRestyle::restyleNow(QList<QPointer<QWidget>>& pages, qsizetype index)
{
    QList<QPointer<QWidget>> widgets;
    if (pages[index] && &pages == &m_pages)
        unshield(pages[index]);
    if (pages[index])
        subtree(pages[index], widgets, &pages == &m_covered);
    for (const QPointer<QWidget>& widget : widgets)
        restyleReached(widget);
    // The queue belongs to the first covered window, or else to the first page.
    if (index == 0 && (&pages == &m_covered || m_covered.isEmpty())) {
        m_queueMade = false;
        m_queue.clear();
    }
    pages.removeAt(index);
    if (&pages == &m_covered && m_covered.isEmpty())
        releasePieces();
}

void HiddenPageRestyle::settleIfDone()
{
    if (!m_covered.isEmpty() || !m_pages.isEmpty())
        return;
    m_turns->stop();
    m_queue.clear();
    m_queueMade = false;
    m_started = false;
    releasePieces();
    // Left only by pages gone before their turn.
    m_shields.clear();
    if (m_filtering) {
        QCoreApplication::instance()->removeEventFilter(this);
        m_filtering = false;
    }
}

bool HiddenPageRestyle::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    restyleShown(static_cast<QWidget*>(watched));
    return false;
}

void HiddenPageRestyle::restyleShown(QWidget* widget)
{
    // A widget restyled hears of it.
    endQuiet();
    // Every widget the toolkit shows is polished by then; one that is not was held back.
    if (widget->testAttribute(Qt::WA_WState_Polished))
        return;
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        QWidget* page = m_pages[i];
        if (page != nullptr && (page == widget || page->isAncestorOf(widget))) {
            restyleNow(m_pages, i);
            settleIfDone();
            return;
        }
    }
    // Shown in a covered window (whose steps restyle the rest), or moved out of its page
    // before its turn came.
    QList<QPointer<QWidget>> widgets;
    subtree(widget, widgets, true);
    for (const QPointer<QWidget>& held : widgets)
        restyleReached(held);
}

void HiddenPageRestyle::restyleReached(QWidget* widget)
{
    if (widget == nullptr)
        return;
    // A shielded piece takes the palette in force first, so that its widgets are polished
    // over the colours they inherit.
    if (m_shields.contains(widget))
        unshield(widget);
    restyle(widget);
}

} // namespace rurevuru
