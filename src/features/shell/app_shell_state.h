#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QKeyEvent;
class QTimer;
class QWidget;

namespace rurevuru {

class StateContainer;

// The shell's own state and keyboard handling, alive exactly as long as the shell.
//
// It watches every key press of the application (an application event filter). Ctrl+K or
// Meta+K opens the command palette from anywhere while the shell exists, a dialog or a
// signed-out page included, and every such press is consumed so that no text field acts
// on it. The shortcut table (Ctrl+K, Meta+K, Ctrl+comma, Ctrl+1 to Ctrl+9) acts only while
// the focus is inside the frame: overlays are children of the window outside the frame,
// so an open dialog keeps it quiet.
class AppShellState : public QObject
{
    Q_OBJECT

public:
    // frame: the shell's widget; the focus counts as inside it when it is the frame or below it.
    AppShellState(StateContainer& container, QWidget* frame);
    ~AppShellState() override;

    bool paletteOpen() const { return m_paletteOpen; }
    const std::optional<QString>& lastLocation() const { return m_lastLocation; }
    const std::optional<bool>& wasMobile() const { return m_wasMobile; }

    // Opens the palette unless one is open; the guard is set before it shows and cleared
    // when it closes or fails to show.
    void openCommandPalette();
    // The application-wide Ctrl/Meta+K handler: true when the press opens (or would open)
    // the palette. Key-down only; Shift and Alt are not looked at.
    bool handleGlobalKey(const QKeyEvent& event);
    // The shortcut table: true when the press matches an entry (with exactly its modifiers,
    // key repeats too) and the entry acted.
    bool handleShortcut(const QKeyEvent& event);
    // Closes the narrow layout's drawers; a closed one is not written again.
    void closeMobileDrawers();

    // What each build of the frame tells the state: the current path (without the query)
    // and whether the narrow layout is in use. A change of path, or a widening, closes the
    // drawers once the build is over.
    void frameBuilt(const QString& path, bool mobile);

    // Opens the pin at this position (from 1) in pin order; nothing when there is none.
    void openPin(int number);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool focusInsideFrame() const;
    void scheduleDrawerClose();
    void preparePalette();
    void preparePaletteLater();
    void go(const QString& location);

    StateContainer& m_container;
    QPointer<QWidget> m_frame;
    // Of no object's, as a controller's timers are: an open dialog takes its turn for what it
    // is, a palette made out of sight, not for a change beneath the dialog.
    std::unique_ptr<QTimer> m_paletteAhead;
    bool m_paletteOpen = false;
    std::optional<QString> m_lastLocation;
    std::optional<bool> m_wasMobile;
};

} // namespace rurevuru
