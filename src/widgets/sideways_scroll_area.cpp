#include "widgets/sideways_scroll_area.h"

#include "widgets/page_scroll_bar.h"

#include <QEvent>
#include <QLayout>
#include <QScrollBar>

#include <algorithm>

namespace rurevuru {

SidewaysScrollArea::SidewaysScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Not a stop of its own for Tab: the keyboard goes straight to what it holds (a list
    // moves it sideways with Left and Right).
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    usePageScrollBars(this);
    // The content is placed here: a resizable one would never be narrower than the area's
    // own size hint, nor report its height back.
    setWidgetResizable(false);
    setWidget(content);
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    content->installEventFilter(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    place();
}

bool SidewaysScrollArea::scrollsSideways() const
{
    return horizontalScrollBar()->maximum() > 0;
}

void SidewaysScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    place();
}

bool SidewaysScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    // The content's rows or columns changed: it may want another height or minimum width.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        if (QLayout* layout = widget()->layout())
            layout->activate();
        place();
    }
    return QScrollArea::eventFilter(watched, event);
}

void SidewaysScrollArea::place()
{
    QWidget* content = widget();
    if (content == nullptr)
        return;
    const int shown = width() - 2 * frameWidth();
    const int least = std::max(content->minimumWidth(), content->minimumSizeHint().width());
    const int contentWidth = std::max(shown, least);
    const int contentHeight =
        content->hasHeightForWidth() ? content->heightForWidth(contentWidth) : content->sizeHint().height();
    if (content->size() != QSize(contentWidth, contentHeight))
        content->resize(contentWidth, contentHeight);
    const int bar = contentWidth > shown ? horizontalScrollBar()->sizeHint().height() : 0;
    const int height = contentHeight + bar + 2 * frameWidth();
    if (minimumHeight() != height || maximumHeight() != height)
        setFixedHeight(height);
}

} // namespace rurevuru

#include "moc_sideways_scroll_area.cpp"
