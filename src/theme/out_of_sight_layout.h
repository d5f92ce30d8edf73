#pragma once

#include <QPointer>

#include <vector>

class QWidget;

namespace rurevuru {

// A render first tells every widget of what it draws, shown or not, of a move or resize it has
// not heard of yet: pages kept out of sight would lay themselves out whole for a picture they
// are not in. While this lives, the widgets out of sight under the root keep those moves and
// resizes waiting; they hear of them as they show, as they would have without the picture.
class OutOfSightLayoutHeld
{
public:
    explicit OutOfSightLayoutHeld(QWidget* root);
    ~OutOfSightLayoutHeld();

    OutOfSightLayoutHeld(const OutOfSightLayoutHeld&) = delete;
    OutOfSightLayoutHeld& operator=(const OutOfSightLayoutHeld&) = delete;

private:
    struct Held
    {
        QPointer<QWidget> widget;
        bool move = false;
        bool resize = false;
    };

    void collect(QWidget* widget, bool hidden);

    std::vector<Held> m_held;
};

} // namespace rurevuru
