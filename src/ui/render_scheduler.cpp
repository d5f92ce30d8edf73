#include "ui/render_scheduler.h"

#include <QEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QWidget>

namespace rurevuru {

RenderScheduler::RenderScheduler(QWidget* widget, std::function<void()> render, std::function<void()> beneath)
    : QObject(widget), m_widget(widget), m_render(std::move(render)), m_beneath(std::move(beneath))
{
    widget->installEventFilter(this);
}

void RenderScheduler::request()
{
    // One store change reaches several watched values in the same turn; the widget follows
    // them all in one update.
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        renderNow();
    });
}

void RenderScheduler::renderNow()
{
    // Beneath another page every edit made there would lay this one out for nobody to see.
    if (beneathAnotherPage()) {
        m_deferred = true;
        if (m_beneath)
            m_beneath();
        return;
    }
    m_deferred = false;
    m_render();
}

void RenderScheduler::renderOnShow()
{
    m_renderOnPolish = true;
    if (m_widget->isVisible())
        renderNow();
    else
        m_deferred = true;
}

void RenderScheduler::renderAhead()
{
    if (!m_deferred)
        return;
    m_deferred = false;
    m_render();
}

bool RenderScheduler::aboutToShow() const
{
    // A page beneath another is polished too when its stack measures its pages; the page a
    // stack is turning to is its current one already.
    if (!beneathAnotherPage())
        return true;
    const auto* stack = qobject_cast<const QStackedWidget*>(m_widget->parentWidget());
    return stack && stack->currentWidget() == m_widget;
}

bool RenderScheduler::beneathAnotherPage() const
{
    return !m_widget->isVisible() && m_widget->window()->isVisible();
}

bool RenderScheduler::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget && m_deferred) {
        if (event->type() == QEvent::Polish && m_renderOnPolish && aboutToShow()) {
            // A widget is first polished as it is about to show, before its layout is first
            // laid out: rendered now, its first layout is of what it shows, not of the empty
            // shell that rendering would at once replace.
            m_deferred = false;
            m_render();
        } else if (event->type() == QEvent::Show) {
            renderNow();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace rurevuru

#include "moc_render_scheduler.cpp"
