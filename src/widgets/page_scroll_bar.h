#pragma once

#include <QRect>
#include <QScrollBar>

class QAbstractScrollArea;

namespace rurevuru {

// A scroll bar that repaints only where its handle was and now is when its range, value or
// steps change. A page growing by one row would otherwise repaint the whole page-tall groove
// and everything beneath it, though only the handle moved.
class PageScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    explicit PageScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Where the handle is drawn for the bar's current state, in the bar's coordinates.
    QRect handleRect() const;

    // The size depends only on the style and the orientation, yet a scroll area asks it of
    // both bars on every pass, through the style sheet: it is kept until either changes.
    QSize sizeHint() const override;

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool canRepaintHandleOnly(SliderChange change) const;

    // The handle as last painted or laid out; empty when not known.
    QRect m_handle;
    mutable QSize m_sizeHint;
    mutable Qt::Orientation m_sizeHintOrientation = Qt::Vertical;
};

// Gives a scroll area page scroll bars on both sides, keeping the policies it has.
void usePageScrollBars(QAbstractScrollArea* area);

// A page made in parts keeps its vertical bar shown while they arrive, so nothing on it narrows;
// once it is whole, this lays it out at once and leaves the bar only where it does not fit.
void settlePageScrollBar(QAbstractScrollArea* area);

} // namespace rurevuru
