#include "ui/render_scheduler.h"

#include <QEvent>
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
    if (m_widget->isVisible())
        renderNow();
    else
        m_deferred = true;
}

bool RenderScheduler::beneathAnotherPage() const
{
    return !m_widget->isVisible() && m_widget->window()->isVisible();
}

bool RenderScheduler::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget && event->type() == QEvent::Show && m_deferred)
        renderNow();
    return QObject::eventFilter(watched, event);
}

} // namespace rurevuru

#include "moc_render_scheduler.cpp"
