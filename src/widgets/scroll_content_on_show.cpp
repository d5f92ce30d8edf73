#include "widgets/scroll_content_on_show.h"

#include <QEvent>
#include <QPointer>
#include <QScrollArea>

namespace rurevuru {

namespace {

class ContentOnShow final : public QObject
{
public:
    ContentOnShow(QScrollArea* area, QWidget* content) : QObject(area), m_area(area), m_content(content)
    {
        area->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Polished as the page first shows, in its window, before it lays out: the content
        // is measured there, and the first layout pass takes it whole.
        if (watched == m_area && (event->type() == QEvent::Polish || event->type() == QEvent::Show)) {
            m_area->removeEventFilter(this);
            if (m_content && m_area->widget() == nullptr)
                m_area->setWidget(m_content);
            deleteLater();
        }
        return false;
    }

private:
    QScrollArea* m_area;
    QPointer<QWidget> m_content;
};

} // namespace

void setScrollContentOnShow(QScrollArea* area, QWidget* content)
{
    area->setWidgetResizable(true);
    if (area->isVisible()) {
        area->setWidget(content);
        return;
    }
    // A child of the viewport already, so that it belongs to the page and is polished in
    // place when the page shows.
    content->setParent(area->viewport());
    new ContentOnShow(area, content);
}

} // namespace rurevuru
