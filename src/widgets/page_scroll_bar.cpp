#include "widgets/page_scroll_bar.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QStyle>
#include <QStyleOptionSlider>

namespace rurevuru {

PageScrollBar::PageScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{}

QRect PageScrollBar::handleRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

QSize PageScrollBar::sizeHint() const
{
    if (!m_sizeHint.isValid() || m_sizeHintOrientation != orientation()) {
        m_sizeHint = QScrollBar::sizeHint();
        m_sizeHintOrientation = orientation();
    }
    return m_sizeHint;
}

bool PageScrollBar::event(QEvent* event)
{
    // Polishing applies the style sheet's rules, which may size the bar differently.
    if (event->type() == QEvent::Polish || event->type() == QEvent::DynamicPropertyChange)
        m_sizeHint = QSize();
    return QScrollBar::event(event);
}

bool PageScrollBar::canRepaintHandleOnly(SliderChange change) const
{
    if (change != SliderRangeChange && change != SliderValueChange && change != SliderStepsChange)
        return false;
    if (!isVisible() || m_handle.isEmpty())
        return false;
    // A style whose bars fade in and out shows the whole bar on a change; that is the base's
    // to do, and it repaints all of it anyway.
    QStyleOptionSlider option;
    initStyleOption(&option);
    return !style()->styleHint(QStyle::SH_ScrollBar_Transient, &option, this);
}

void PageScrollBar::sliderChange(SliderChange change)
{
    if (!canRepaintHandleOnly(change)) {
        QScrollBar::sliderChange(change);
        m_handle = isVisible() ? handleRect() : QRect();
        return;
    }
    // The groove is the same wherever the handle sits: only the handle's old and new places
    // change colour.
    const QRect handle = handleRect();
    if (handle != m_handle)
        update(QRegion(m_handle).united(handle));
    m_handle = handle;
}

void PageScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    m_handle = handleRect();
}

void PageScrollBar::resizeEvent(QResizeEvent* event)
{
    QScrollBar::resizeEvent(event);
    m_handle = handleRect();
}

void PageScrollBar::changeEvent(QEvent* event)
{
    QScrollBar::changeEvent(event);
    // A new style or layout direction may place and draw the handle anew: forget where it
    // was so the next change repaints the whole bar.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::LayoutDirectionChange ||
        event->type() == QEvent::FontChange) {
        m_handle = QRect();
        m_sizeHint = QSize();
        update();
    }
}

void usePageScrollBars(QAbstractScrollArea* area)
{
    if (qobject_cast<PageScrollBar*>(area->verticalScrollBar()) == nullptr)
        area->setVerticalScrollBar(new PageScrollBar(Qt::Vertical));
    if (qobject_cast<PageScrollBar*>(area->horizontalScrollBar()) == nullptr)
        area->setHorizontalScrollBar(new PageScrollBar(Qt::Horizontal));
}

void settlePageScrollBar(QAbstractScrollArea* area)
{
    // Laid out now, so the bar's going is decided by the whole page's height.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(area, &request);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

} // namespace rurevuru
