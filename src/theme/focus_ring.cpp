#include "theme/focus_ring.h"

#include "theme/theme_controller.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGraphicsProxyWidget>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace rurevuru {

namespace {

// Buttons and cards have 8-pixel corners; the ring follows them at its distance.
constexpr qreal kRadius = 8 + FocusRing::kGap;

FocusRing* g_ring = nullptr;

bool fromKeyboard(Qt::FocusReason reason, bool keyed)
{
    // Tab and Backtab are also the reasons Qt gives when it hands focus on from a control
    // that was hidden or deleted (a page rebuilt by a click), so no reason alone says the
    // keyboard moved focus: only the last input event does.
    return reason != Qt::MouseFocusReason && keyed;
}

// Whether a widget lies inside a graphics scene, where window coordinates mean nothing.
bool inScene(const QWidget* widget)
{
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (w->graphicsProxyWidget() != nullptr)
            return true;
    }
    return false;
}

} // namespace

// The painted ring: a see-through, click-through child of the ringed control's window.
class FocusRingFrame final : public QWidget
{
public:
    explicit FocusRingFrame(QWidget* window) : QWidget(window)
    {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    // The ring's box and, in the same window coordinates, what the control's ancestors show.
    void place(const QRect& ring, const QRect& clip)
    {
        m_clip = clip.translated(-ring.topLeft());
        setGeometry(ring);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(m_clip);
        const qreal half = FocusRing::kWidth / 2.0;
        painter.setPen(QPen(tokensFor(this).ring, FocusRing::kWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), kRadius, kRadius);
    }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
            update();
    }

private:
    QRect m_clip;
};

FocusRing::FocusRing() = default;

FocusRing* FocusRing::install()
{
    if (g_ring == nullptr && QCoreApplication::instance() != nullptr) {
        g_ring = new FocusRing;
        g_ring->setParent(QCoreApplication::instance());
        QObject::connect(g_ring, &QObject::destroyed, [] { g_ring = nullptr; });
        QCoreApplication::instance()->installEventFilter(g_ring);
    }
    return g_ring;
}

FocusRing* FocusRing::instance()
{
    return g_ring;
}

bool FocusRing::keyboardFocused(const QWidget* widget) const
{
    return widget != nullptr && widget == m_keyed && widget->hasFocus();
}

bool showsKeyboardFocus(const QWidget* widget)
{
    const FocusRing* ring = FocusRing::instance();
    return ring != nullptr && ring->keyboardFocused(widget);
}

QWidget* FocusRing::target() const
{
    return m_frame && m_frame->isVisible() ? m_target.data() : nullptr;
}

bool FocusRing::wantsRing(const QWidget* widget)
{
    if (widget == nullptr || widget->focusPolicy() == Qt::NoFocus || widget->isWindow())
        return false;
    const QVariant own = widget->property("focusRing");
    if (own.isValid() && !own.toBool())
        return false;
    return !(qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
             qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
             qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractItemView*>(widget)) &&
           !inScene(widget);
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        m_keyboard = true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        m_keyboard = false;
        if (m_target)
            clear();
        forgetKeyed();
        break;
    case QEvent::FocusIn:
        if (watched->isWidgetType())
            focusIn(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
        break;
    case QEvent::FocusOut:
        if (watched == m_target)
            clear();
        if (watched == m_keyed)
            m_keyed = nullptr;
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
        // The control or one of its ancestors moved (a page scrolled, a layout changed).
        if (m_target && watched != m_frame && watched->isWidgetType() &&
            (watched == m_target || static_cast<QWidget*>(watched)->isAncestorOf(m_target)))
            place();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void FocusRing::focusIn(QWidget* widget, Qt::FocusReason reason)
{
    if (widget == m_frame)
        return;
    const bool keyed = fromKeyboard(reason, m_keyboard);
    if (keyed)
        m_keyed = widget;
    else
        forgetKeyed();
    if (keyed && wantsRing(widget))
        ring(widget);
    else
        clear();
}

// A control that drew its keyboard focus draws itself again without it.
void FocusRing::forgetKeyed()
{
    if (QWidget* keyed = m_keyed.data()) {
        m_keyed = nullptr;
        keyed->update();
    }
}

void FocusRing::ring(QWidget* widget)
{
    m_target = widget;
    QWidget* window = widget->window();
    if (m_frame && m_frame->parentWidget() != window) {
        delete m_frame.data();
        m_frame = nullptr;
    }
    if (!m_frame)
        m_frame = new FocusRingFrame(window);
    place();
}

void FocusRing::clear()
{
    m_target = nullptr;
    if (m_frame)
        m_frame->hide();
}

void FocusRing::place()
{
    if (!m_frame)
        return;
    QWidget* window = m_frame->parentWidget();
    if (!m_target || !m_target->isVisible() || m_target->window() != window) {
        m_frame->hide();
        return;
    }
    const int reach = kGap + kWidth;
    const QRect box(m_target->mapTo(window, QPoint(0, 0)), m_target->size());
    // The ring lies around the control, so it is cut only where a scroll area stops showing
    // the control, not at the edge of the row or box that holds it.
    QRect clip = window->rect();
    for (QWidget* up = m_target->parentWidget(); up != nullptr && up != window; up = up->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(up->parentWidget());
        if (area != nullptr && area->viewport() == up)
            clip &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
    }
    const QRect ring = box.adjusted(-reach, -reach, reach, reach);
    if (!clip.intersects(ring)) {
        m_frame->hide();
        return;
    }
    m_frame->place(ring, clip);
    m_frame->raise();
    m_frame->show();
}

} // namespace rurevuru

#include "moc_focus_ring.cpp"
