#include "theme/hidden_page_restyle.h"

#include "platform/timer_source.h"

#include <QApplication>
#include <QEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QWidget>

namespace rurevuru {

namespace {

// What one turn spends restyling, well inside a frame.
constexpr qint64 kTurnBudgetNs = 3'000'000;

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

// The widget and those inside it, parents first, leaving out windows of their own.
void subtree(QWidget* widget, QList<QPointer<QWidget>>& widgets)
{
    widgets.append(widget);
    for (QObject* object : widget->children()) {
        if (object->isWidgetType() && !static_cast<QWidget*>(object)->isWindow())
            subtree(static_cast<QWidget*>(object), widgets);
    }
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

void HiddenPageRestyle::holdBack()
{
    QList<QWidget*> pages;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            collectHiddenPages(window, pages);
    }
    for (QWidget* page : pages) {
        QList<QPointer<QWidget>> widgets;
        subtree(page, widgets);
        bool polished = false;
        for (const QPointer<QWidget>& widget : widgets) {
            if (widget->testAttribute(Qt::WA_WState_Polished)) {
                widget->setAttribute(Qt::WA_WState_Polished, false);
                polished = true;
            }
        }
        if (polished && !m_pages.contains(page))
            m_pages.append(page);
    }
    // The first page's queue may hold widgets just taken out again.
    m_queueMade = false;
    m_queue.clear();
    if (!m_pages.isEmpty() && !m_filtering) {
        // A page shown is restyled before it paints.
        QCoreApplication::instance()->installEventFilter(this);
        m_filtering = true;
    }
}

void HiddenPageRestyle::start()
{
    if (isPending())
        m_turns->start(std::chrono::milliseconds(0), [this] { step(); });
}

void HiddenPageRestyle::finish()
{
    while (!m_pages.isEmpty())
        restyleFirst(nullptr);
    settleIfDone();
}

void HiddenPageRestyle::step()
{
    QElapsedTimer budget;
    budget.start();
    while (!m_pages.isEmpty() && restyleFirst(&budget)) {
        if (budget.nsecsElapsed() >= kTurnBudgetNs)
            break;
    }
    settleIfDone();
    if (isPending())
        m_turns->start(std::chrono::milliseconds(0), [this] { step(); });
}

bool HiddenPageRestyle::restyleFirst(const QElapsedTimer* budget)
{
    if (!m_queueMade) {
        m_queue.clear();
        if (m_pages.first())
            subtree(m_pages.first(), m_queue);
        m_queueMade = true;
    }
    while (!m_queue.isEmpty()) {
        restyle(m_queue.takeFirst());
        if (budget != nullptr && !m_queue.isEmpty() && budget->nsecsElapsed() >= kTurnBudgetNs)
            return false;
    }
    m_pages.removeFirst();
    m_queueMade = false;
    return true;
}

void HiddenPageRestyle::restylePageNow(qsizetype index)
{
    if (index != 0) {
        m_pages.move(index, 0);
        m_queueMade = false;
    }
    restyleFirst(nullptr);
}

void HiddenPageRestyle::settleIfDone()
{
    if (!m_pages.isEmpty())
        return;
    m_turns->stop();
    m_queue.clear();
    m_queueMade = false;
    if (m_filtering) {
        QCoreApplication::instance()->removeEventFilter(this);
        m_filtering = false;
    }
}

bool HiddenPageRestyle::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Every widget the toolkit shows is polished by then; one that is not was held back.
    if (widget->testAttribute(Qt::WA_WState_Polished))
        return false;
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        QWidget* page = m_pages[i];
        if (page != nullptr && (page == widget || page->isAncestorOf(widget))) {
            restylePageNow(i);
            settleIfDone();
            return false;
        }
    }
    // Moved out of its page before its turn came.
    QList<QPointer<QWidget>> widgets;
    subtree(widget, widgets);
    for (const QPointer<QWidget>& held : widgets)
        restyle(held);
    return false;
}

} // namespace rurevuru
