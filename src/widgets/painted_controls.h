#pragma once

#include "theme/focus_ring.h"

#include <QAccessible>
#include <QHash>
#include <QWidget>

class QKeyEvent;
class QPainter;

namespace rurevuru {

// What a widget that paints many controls of its own has in common, whatever the controls
// are: making a widget for each took frames where a page shows a hundred of them. The
// controls (its items, numbered in Tab's order) live in the one widget, which keeps the item
// the keyboard is on, the one under the pointer and the one held down. The pointer's hover
// (the pointing hand, watched for pointerLeft), press, click and tooltip go to the item under
// it; Tab comes in at the first item, Shift+Tab at the last, goes on through the items and
// leaves after the last; Space, Enter and Select do what a click does. Each item is an
// accessible button under the widget's group, with its name, its tooltip as description, its
// place, its focus and (where items are checkable) its check, and the focus moving among
// the items is told to screen readers as a focus change.
//
// A subclass lays its items out and paints them, and says what each is and does; it moves
// the keyboard with the arrow keys as its layout reads (walkByKey), and says where the
// items went after its own change (keepItems).
class PaintedControls : public QWidget
{
    Q_OBJECT

public:
    // How far the keyboard's ring lies out of an item, as the application's ring lies out of
    // a control of its own; what an item repaints reaches as far.
    static constexpr int kRingReach = FocusRing::kGap + FocusRing::kWidth;

    explicit PaintedControls(QWidget* parent = nullptr);
    ~PaintedControls() override;

    // What the items are, in Tab's order.
    virtual int itemCount() const = 0;
    // Where an item lies in the widget; an empty rectangle for none.
    virtual QRect itemRect(int item) const = 0;
    // The item under a point of the widget, or -1.
    virtual int itemAt(const QPoint& point) const = 0;
    virtual QString itemName(int item) const = 0;
    // Shown on hover and read as the item's description; empty for no tooltip.
    virtual QString itemToolTip(int item) const = 0;
    // What an item is known by while the items change around it: a screen reader holding an
    // item finds the same one again, or learns it is gone (-1).
    virtual QString itemKey(int item) const = 0;
    virtual int itemOfKey(const QString& key) const = 0;
    // Does what a click on the item does.
    virtual void activateItem(int item) = 0;
    // Checkable items are checked while chosen; a screen reader can toggle them.
    bool itemsCheckable() const { return m_checkable; }
    virtual bool itemChecked(int) const { return false; }

    // The item the keyboard is on (when the widget holds the focus), or where it will be.
    int currentItem() const { return m_current; }
    int hoveredItem() const { return m_hovered; }
    int pressedItem() const { return m_pressed; }
    bool hasItem(int item) const { return item >= 0 && item < itemCount(); }
    // Whether an item shows the keyboard's focus now.
    bool itemShowsFocus(int item) const;

protected:
    void setItemsCheckable(bool checkable) { m_checkable = checkable; }
    // A key the items' layout walks by (the arrow keys, Home, End): true when taken.
    virtual bool walkByKey(const QKeyEvent& event);

    void setCurrentItem(int item);
    void setHoveredItem(int item);
    // After the subclass changed its items, where the current, hovered and pressed ones are
    // now (-1 where gone); the subclass repaints what changed. The pointer no longer over an
    // item stops being watched.
    void keepItems(int current, int hovered, int pressed);
    // Repaints an item and its ring's reach.
    void updateItem(int item);
    // The ring of the item the keyboard is on, as the application's ring lies around a
    // control; painted over everything else.
    void paintFocusRing(QPainter& painter) const;

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;

private:
    friend class PaintedControlsAccessible;

    void tellFocus();
    QAccessibleInterface* accessibleOf(int item);

    int m_current = 0;
    int m_hovered = -1;
    int m_pressed = -1;
    bool m_watching = false;
    bool m_checkable = false;
    // Each item's interface, made once and kept by its key.
    QHash<QString, QAccessible::Id> m_accessibleIds;
};

} // namespace rurevuru
