#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace rurevuru {

class FocusRingFrame;

// Shows where the keyboard is: a ring in the theme's ring colour around the focused
// control, drawn only when the last input was a key press (Tab, a shortcut, a control
// focusing itself while the user is typing), never after a click, even when a click
// rebuilds the page and Qt hands focus on as if by Tab, so a mouse user sees no rings. One for the whole
// application, watching every widget's focus through an application event filter; the ring is a see-through
// child of the focused control's window, kept above the rest and clipped to what the control's ancestors
// show.
//
// Controls that already mark focus themselves take no ring: text fields and drop-downs (the
// theme draws their border in the ring colour), item views (the current row carries its
// own ring), and any widget whose "focusRing" property is false.
class FocusRing : public QObject
{
    Q_OBJECT

public:
    static constexpr int kGap = 2;
    static constexpr int kWidth = 2;

    // Installs the application's ring once; later calls return the same one.
    static FocusRing* install();
    static FocusRing* instance();

    // The control ringed now, or null.
    QWidget* target() const;
    // Whether a control may take the ring at all.
    static bool wantsRing(const QWidget* widget);
    // Whether the last input was a key press rather than a press of the mouse or a touch.
    bool lastInputWasKey() const { return m_keyboard; }
    // Whether the widget holds the focus and it came there by keys, not by a click (a control
    // that marks its own focus draws it only then, as the ring is drawn).
    bool keyboardFocused(const QWidget* widget) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FocusRing();

    void focusIn(QWidget* widget, Qt::FocusReason reason);
    void ring(QWidget* widget);
    void clear();
    void forgetKeyed();
    void place();

    QPointer<QWidget> m_target;
    QPointer<FocusRingFrame> m_frame;
    // The last input came from the keyboard (a press), not from the mouse or touch.
    bool m_keyboard = false;
    // The control that took the focus by keys, ringed or not; cleared by a click anywhere.
    QPointer<QWidget> m_keyed;
};

// Whether a control that marks its own focus (a fill, a border in the ring colour) shows it
// now: it holds the focus and a key brought it there. Qt's own mark on the window stays
// once any Tab was pressed and is set when a click hides a control and Qt hands the focus
// on, so only the ring, which watches every input, can tell. Without the ring (no theme
// applied), nothing shows focus.
bool showsKeyboardFocus(const QWidget* widget);

} // namespace rurevuru
