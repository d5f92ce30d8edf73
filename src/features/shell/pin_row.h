#pragma once

#include "features/shell/pin_view.h"

#include <QWidget>

#include <functional>

namespace rurevuru {

class AppIconButton;
class PinAvatar;
class TextLabel;

// One pinned item: the drag handle, the avatar, title and summary, and "Unpin". The whole
// row opens the pin; hovered or active it is filled with the sidebar accent.
class PinRow : public QWidget
{
    Q_OBJECT

public:
    // The handle's callbacks get the pointer's position in global coordinates.
    struct Drag
    {
        std::function<void(QPoint)> start;
        std::function<void(QPoint)> move;
        std::function<void(QPoint)> drop;
    };

    PinRow(Drag drag, QWidget* parent = nullptr);

    const PinView& view() const { return m_view; }
    void setView(const PinView& view);
    bool isActive() const { return m_active; }
    void setActive(bool active);
    // Drawn raised while it is dragged.
    void setDragged(bool dragged);
    bool isDragged() const { return m_dragged; }
    QWidget* handle() const { return m_handle; }

signals:
    void opened();
    void unpinned();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PinView m_view;
    bool m_active = false;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_dragged = false;
    QWidget* m_handle;
    PinAvatar* m_avatar;
    TextLabel* m_title;
    TextLabel* m_subtitle;
    AppIconButton* m_unpin;
};

} // namespace rurevuru
