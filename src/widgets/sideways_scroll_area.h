#pragma once

#include <QScrollArea>

namespace rurevuru {

// A scroll area that moves its content sideways only. The content takes the area's width,
// or its own minimum width where that is wider, and the area is as tall as the content
// (and the bar, while it shows), so the page around it keeps the vertical scrolling and
// whatever stands above and below stays put.
class SidewaysScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit SidewaysScrollArea(QWidget* content, QWidget* parent = nullptr);

    // Whether the content is wider than the area, so the bar shows.
    bool scrollsSideways() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
};

} // namespace rurevuru
