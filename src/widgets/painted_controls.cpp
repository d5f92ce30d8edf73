/*
 * Handles pointer, keys, focus and screen readers for a widget whose controls are numbered items
 * painted inside it rather than child widgets. Pointer events are turned into item numbers through
 * itemAt, keys act on the current item, and a click, a key or a screen reader's action ends in the
 * subclass's activateItem. When the current or hovered item changes, updateItem repaints the
 * places concerned. For accessibility, a factory makes a group interface for the widget; the
 * items' interfaces are made on demand, one per item key, and stay registered until the widget is
 * destroyed.
 */
#include "widgets/painted_controls.h"

#include "theme/theme_controller.h"
#include "widgets/pointer_left.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>

namespace rurevuru {

// ---- Accessibility: the widget and each of its items --------------------------------------

namespace {

// Holds a key rather than a number and looks its item up afresh at each call: if an item is
// inserted ahead and number 2 becomes 3, this still speaks for the same one. Once the widget is
// gone or the key is unknown, item() gives -1 and the interface reports itself invalid.
class ItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    ItemAccessible(PaintedControls* widget, QString key) : m_widget(widget), m_key(std::move(key)) {}

    int item() const { return m_widget ? m_widget->itemOfKey(m_key) : -1; }
    bool isValid() const override { return item() >= 0; }
    // An item has no QObject of its own; parent() is what ties it to the widget.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_widget ? m_widget->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_widget); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        const int at = item();
        if (at < 0)
            return {};
        if (kind == QAccessible::Name)
            return m_widget->itemName(at);
        if (kind == QAccessible::Description)
            return m_widget->itemToolTip(at);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const int at = item();
        if (at < 0)
            return {};
        // itemRect is in the widget's coordinates, while accessibility works in screen
        // coordinates.
        const QRect box = m_widget->itemRect(at);
        return {m_widget->mapToGlobal(box.topLeft()), box.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        const bool checkable = m_widget && m_widget->itemsCheckable();
        state.checkable = checkable;
        const int at = item();
        if (at < 0) {
            state.invalid = true;
            return state;
        }
        // From here m_widget needs no null check, since item() would have been -1 without a
        // widget.
        state.checked = checkable && m_widget->itemChecked(at);
        // Where the focus is, however it came: screen readers follow it whether a key or the
        // pointer moved it. The ring, which only a key shows, asks showsKeyboardFocus.
        state.focused = m_widget->hasFocus() && m_widget->currentItem() == at;
        state.invisible = !m_widget->isVisible();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override
    {
        if (m_widget && m_widget->itemsCheckable())
            return {pressAction(), toggleAction()};
        return {pressAction()};
    }
    void doAction(const QString& name) override
    {
        // Toggle is listed only while the items are checkable, so asking it of plain items does
        // nothing. Press and toggle both lead to the same activation.
        if (!actionNames().contains(name))
            return;
        const int at = item();
        if (at >= 0)
            m_widget->activateItem(at);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<PaintedControls> m_widget;
    QString m_key;
};

} // namespace

// The group around the items. Its child indexes are the item numbers themselves, which is what
// lets tellFocus pass m_current as the child of its event.
class PaintedControlsAccessible final : public QAccessibleWidget
{
public:
    explicit PaintedControlsAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Grouping) {}

    int childCount() const override { return controls()->itemCount(); }
    QAccessibleInterface* child(int index) const override
    {
        return controls()->hasItem(index) ? controls()->accessibleOf(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // An interface of another kind gives -1, and so does an item whose key is gone.
        const auto* item = dynamic_cast<const ItemAccessible*>(child);
        return item == nullptr ? -1 : item->item();
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const int item = controls()->itemAt(controls()->mapFromGlobal(QPoint(x, y)));
        return item >= 0 ? controls()->accessibleOf(item) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const int current = controls()->currentItem();
        return controls()->hasFocus() && controls()->hasItem(current) ? controls()->accessibleOf(current)
                                                                      : nullptr;
    }

private:
    PaintedControls* controls() const { return static_cast<PaintedControls*>(widget()); }
};

namespace {

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object)
{
    // Qt tries the object's own class name and then those of its base classes, so subclasses
    // arrive here under this name. It has to match the meta-object's name, namespace included.
    if (className == QLatin1String("rurevuru::PaintedControls") && object != nullptr &&
        object->isWidgetType())
        return new PaintedControlsAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

// Needs an existing item, as its key is asked for at once. Registering hands the interface to Qt,
// so nobody here may delete the pointer; later calls find it again by its id, even for a key that
// went away and came back.
QAccessibleInterface* PaintedControls::accessibleOf(int item)
{
    const QString key = itemKey(item);
    const auto found = m_accessibleIds.constFind(key);
    if (found != m_accessibleIds.cend())
        return QAccessible::accessibleInterface(*found);
    auto* made = new ItemAccessible(this, key);
    m_accessibleIds.insert(key, QAccessible::registerAccessibleInterface(made));
    return made;
}

void PaintedControls::tellFocus()
{
    if (!QAccessible::isActive() || !hasItem(m_current))
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    // The event carries the widget and a child index; Qt gets the item's interface through
    // PaintedControlsAccessible::child.
    focus.setChild(m_current);
    QAccessible::updateAccessibility(&focus);
}

// ---- The items' plumbing ----------------------------------------------------------------------

PaintedControls::PaintedControls(QWidget* parent) : QWidget(parent)
{
    // A static local is initialised once, so the factory is installed with the first widget and
    // not again for later ones.
    static const bool factory = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    Q_UNUSED(factory);
    // The widget marks the item the keyboard is on, not its whole box.
    setProperty("focusRing", false);
    // As buttons of their own would: Tab reaches the items, a click does not move the focus.
    setFocusPolicy(Qt::TabFocus);
    // Without tracking, moves would arrive only while a mouse button is held, and hover could not
    // follow the pointer.
    setMouseTracking(true);
}

PaintedControls::~PaintedControls()
{
    // The items' interfaces have no QObject whose end Qt could notice, so they would stay
    // registered after the widget if not removed by id.
    for (const QAccessible::Id id : std::as_const(m_accessibleIds))
        QAccessible::deleteAccessibleInterface(id);
    if (m_watching)
        qApp->removeEventFilter(this);
}

bool PaintedControls::walkByKey(const QKeyEvent&)
{
    return false;
}

bool PaintedControls::itemShowsFocus(int item) const
{
    // The count is checked too because m_current starts at 0 even when there are no items.
    return item >= 0 && item == m_current && item < itemCount() && showsKeyboardFocus(this);
}

void PaintedControls::updateItem(int item)
{
    // The ring is painted outside the item's rectangle; without the margin, parts of it would stay
    // on screen after the focus moves on.
    if (hasItem(item))
        update(itemRect(item).adjusted(-kRingReach, -kRingReach, kRingReach, kRingReach));
}

void PaintedControls::setCurrentItem(int item)
{
    if (item == m_current)
        return;
    updateItem(m_current);
    m_current = item;
    updateItem(m_current);
    // Without the focus only the number changes; focusInEvent tells screen readers later.
    if (hasFocus())
        tellFocus();
}

void PaintedControls::setHoveredItem(int item)
{
    // The same item alone is no reason to stop: the watch must also be on exactly while an item is
    // hovered. When keepItems has already stored -1, item equals m_hovered but m_watching may
    // still be true, and the call has to go on to end the watch.
    if (item == m_hovered && (item >= 0) == m_watching)
        return;
    updateItem(m_hovered);
    m_hovered = item;
    updateItem(m_hovered);
    followHover(*this, item >= 0, m_watching);
}

void PaintedControls::keepItems(int current, int hovered, int pressed)
{
    // Written directly, without repainting the old places: the old numbers may by now belong to
    // other items or to none.
    m_current = current;
    m_hovered = hovered;
    m_pressed = pressed;
    if (m_hovered < 0)
        setHoveredItem(-1);
}

void PaintedControls::paintFocusRing(QPainter& painter) const
{
    if (!itemShowsFocus(m_current))
        return;
    const QRect ring = itemRect(m_current).adjusted(-kRingReach, -kRingReach, kRingReach, kRingReach);
    // A pen is centred on its path, so the path moves in by half the pen's width. The stroke then
    // stays inside kRingReach, the area updateItem repaints.
    const qreal half = FocusRing::kWidth / 2.0;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(tokensFor(this).ring, FocusRing::kWidth));
    painter.setBrush(Qt::NoBrush);
    const qreal radius = 8 + FocusRing::kGap;
    painter.drawRoundedRect(QRectF(ring).adjusted(half, half, -half, -half), radius, radius);
}

bool PaintedControls::eventFilter(QObject* watched, QEvent* event)
{
    if (m_hovered >= 0 && pointerLeft(*this, watched, event))
        setHoveredItem(-1);
    return QWidget::eventFilter(watched, event);
}

bool PaintedControls::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int item = itemAt(help->pos());
        const QString tip = item >= 0 ? itemToolTip(item) : QString();
        // Given the item's rectangle, Qt hides the tip once the pointer leaves that item, even if
        // it is still inside the widget.
        if (!tip.isEmpty())
            QToolTip::showText(help->globalPos(), tip, this, itemRect(item));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void PaintedControls::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A disabled widget gets no mouse moves, so the hover could stay on an item the pointer has
    // left.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        setHoveredItem(-1);
}

void PaintedControls::mouseMoveEvent(QMouseEvent* event)
{
    setHoveredItem(itemAt(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void PaintedControls::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int item = itemAt(event->position().toPoint());
    setHoveredItem(item);
    // A press between items stores -1, so its release is not taken for a click.
    m_pressed = item;
    updateItem(item);
    if (item >= 0)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void PaintedControls::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_pressed < 0) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const int pressed = m_pressed;
    // Cleared before activateItem, which may change the items. Pressing 3 and releasing on 4
    // repaints 3 and activates nothing.
    m_pressed = -1;
    updateItem(pressed);
    event->accept();
    // A click: released on the item it pressed.
    if (itemAt(event->position().toPoint()) == pressed)
        activateItem(pressed);
}

void PaintedControls::leaveEvent(QEvent* event)
{
    setHoveredItem(-1);
    QWidget::leaveEvent(event);
}

void PaintedControls::hideEvent(QHideEvent* event)
{
    setHoveredItem(-1);
    // Forgets a press begun before hiding, so a later release cannot count as a click.
    m_pressed = -1;
    QWidget::hideEvent(event);
}

void PaintedControls::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        // A held key activates once; its repeats are still accepted, which keeps them from the
        // parent.
        if (!event->isAutoRepeat() && hasItem(m_current))
            activateItem(m_current);
        event->accept();
        return;
    default:
        if (walkByKey(*event)) {
            event->accept();
            return;
        }
        QWidget::keyPressEvent(event);
    }
}

void PaintedControls::focusInEvent(QFocusEvent* event)
{
    // Tab comes in at the first item, Shift+Tab at the last; otherwise the keyboard is back
    // where it was.
    if (event->reason() == Qt::TabFocusReason)
        setCurrentItem(0);
    else if (event->reason() == Qt::BacktabFocusReason)
        setCurrentItem(itemCount() - 1);
    // setCurrentItem returns early when the item is unchanged, as when Tab comes back to item 0,
    // so the ring needs this repaint to appear.
    updateItem(m_current);
    QWidget::focusInEvent(event);
    tellFocus();
}

void PaintedControls::focusOutEvent(QFocusEvent* event)
{
    updateItem(m_current);
    QWidget::focusOutEvent(event);
}

bool PaintedControls::focusNextPrevChild(bool next)
{
    // Tab goes on through the widget's own items, and out of the widget after the last.
    if (hasFocus() && hasItem(m_current)) {
        // With three items and 1 current, Tab moves to 2 and returns true, which keeps the focus
        // in this widget. The next Tab gives 3, which hasItem refuses, so QWidget passes the focus
        // on; Shift+Tab from 0 gives -1 and leaves the same way.
        const int to = m_current + (next ? 1 : -1);
        if (hasItem(to)) {
            setCurrentItem(to);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

} // namespace rurevuru

#include "moc_painted_controls.cpp"
