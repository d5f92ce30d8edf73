#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace rurevuru::test {

// Counts the paints one widget gets while it is watched.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }

    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace rurevuru::test
