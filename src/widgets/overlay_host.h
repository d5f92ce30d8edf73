#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <memory>

namespace rurevuru {

class ControllerTimer;
class OverlayHost;
class TimerSource;

// How an overlay layer shows its panel.
struct OverlayOptions
{
    // The barrier over the window; transparent for menus.
    QColor scrim = Qt::transparent;
    // A click on the barrier or Escape closes the layer as dismissed.
    bool barrierDismissible = true;
    // A modal layer covers the whole window, takes the keyboard focus and keeps Tab inside
    // itself. A non-modal one (snack bars) covers only its panel and leaves focus alone.
    bool modal = true;
    // The shadow under the panel: its corner radius, elevation and colour (the theme's
    // overlay shadow colour when none is given).
    qreal radius = 0;
    qreal elevation = 0;
    QColor shadowColor;
    // The panel's geometry in the window's coordinates, given the window's size; the panel
    // is centred at its size hint when no placement is given.
    std::function<QRect(const QSize& windowSize)> place;
    // A kept layer hides when it closes, its panel and all, and OverlayHost::reopen shows it
    // again: for a panel that costs to make and is opened often.
    bool keep = false;
    // What the overlay belongs to (the page or widget that opened it). Once the owner is
    // destroyed the layer closes as dismissed; that happens from the event loop, when the
    // owner and everything connected to it are wholly gone, so no answer reaches them.
    QPointer<QObject> owner;
    // What a user does inside the layer while it is open changes nothing beneath it (the
    // palette's typing filters its own list), so the window's picture holds until it closes.
    // Otherwise input the layer answers without closing may have changed something beneath,
    // and the window is painted anew as the layer closes.
    bool quietBeneath = false;
};

// A panel shown on top of a window's content, with its barrier. Closing hides the layer,
// gives the focus back to where it was, emits finished and deletes the layer later.
class OverlayLayer : public QWidget
{
    Q_OBJECT

public:
    QWidget* panel() const { return m_panel; }
    const OverlayOptions& options() const { return m_options; }
    bool isClosing() const { return m_closing; }
    // The panel's rectangle in the layer's coordinates.
    QRect panelRect() const;

    // Closes the layer (a choice was made or the owner closed it).
    void close();
    // Closes the layer as dismissed (barrier, Escape).
    void dismiss();
    // Places the panel again, after its content or the window changed.
    void relayout();

    // Whether the layer draws the window beneath from a picture taken as it opened, rather
    // than letting every widget beneath paint under its barrier.
    bool hasBackdrop() const { return !m_backdrop.isNull(); }
    // Whether the picture is trusted to be the window beneath as it is now, to be put back as
    // the layer closes.
    bool backdropIsCurrent() const { return hasBackdrop() && !m_beneathChanged; }
    // Lets the window beneath paint live under the barrier again (it changed as a whole: a
    // new size, a new theme, a layer shown under this one).
    void dropBackdrop();

signals:
    // Emitted once, after the layer is hidden and the focus given back.
    void finished(bool dismissed);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class OverlayHost;
    OverlayLayer(QWidget* window, QWidget* panel, const OverlayOptions& options);
    ~OverlayLayer() override;
    void finish(bool dismissed);
    void hideBeneathDrawn();
    QRect placedPanelRect() const;
    // Where the keyboard goes back to once the layer closes.
    QWidget* focusToRestore() const;
    // Takes the window's look from its backing store, before the layer shows.
    void takeBackdrop();
    // Draws what lies beneath the layer within `region` into the backdrop again.
    void redrawBackdrop(const QRegion& region);
    // Hands the backdrop's memory back to the host for the next layer.
    void releaseBackdrop();
    // Puts the picture back into the window where the layer was, in place of a repaint of every
    // widget beneath, and hides the layer; false (nothing done) unless the picture is the window
    // as it is beneath.
    bool hideOverPicture();

    QWidget* m_panel;
    QPointer<OverlayHost> m_host;
    OverlayOptions m_options;
    QPointer<QWidget> m_previousFocus;
    // The window as it was when the layer opened, without the barrier, and what the widgets
    // that lost the focus or the pointer to the layer look like since.
    QImage m_backdrop;
    // Something beneath the layer may have changed since the picture was taken.
    bool m_beneathChanged = false;
    // A key press or a click inside the layer is being answered: whether the layer is still open
    // once it has been is looked at after.
    bool m_answeringInput = false;
    // Where the widget that had the pointer as the layer opened is drawn.
    QRegion m_pointedRegion;
    bool m_pressOnBarrier = false;
    bool m_closing = false;
};

// Keeps the stack of overlay layers of one top-level window. Dialogs, menus, pickers and
// snack bars are shown through it, inside the window, without nested event loops.
class OverlayHost : public QObject
{
    Q_OBJECT

public:
    // The host of the window that holds the widget; created on first use.
    static OverlayHost* of(QWidget* widget);

    QWidget* window() const { return m_window; }
    // Shows the panel (the layer takes ownership of it) above every open layer.
    OverlayLayer* open(QWidget* panel, const OverlayOptions& options);
    // Makes the layer of a kept panel (options.keep) without showing it; styled ahead too
    // (ensurePolished), reopen() only lays it out and paints it.
    OverlayLayer* prepare(QWidget* panel, const OverlayOptions& options);
    // Shows a kept layer that is closed above every open layer.
    void reopen(OverlayLayer* layer);
    // Open layers, bottom first.
    QList<OverlayLayer*> layers() const;
    OverlayLayer* topLayer() const;

    // The window's timers, for overlays that close by themselves (snack bars) and waits
    // such as a tooltip's: the system's unless the window's owner hands in others, which
    // must then outlive the window.
    TimerSource& timers() const;
    void setTimers(TimerSource& timers);

    // Whether the host waits for the window beneath to settle, or draws it into the layers'
    // pictures again, after something changed beneath them.
    bool isRedrawingBackdrops() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit OverlayHost(QWidget* window);
    ~OverlayHost() override;
    OverlayLayer* make(QWidget* panel, const OverlayOptions& options);
    void show(OverlayLayer* layer, QWidget* previousFocus);
    void remove(OverlayLayer* layer);
    // Memory for a picture of the window like `like`, kept from one layer to the next: a
    // picture in new memory costs the system's first touch of each of its pages, several
    // times the copy into it. Null when none fits.
    QImage spareBackdrop(const QImage& like);
    // Makes that memory ahead and touches it, a band of rows a turn.
    void warmSpareBackdrop();
    // Watches the application's events while a layer draws the window from a picture, and
    // stops once none does.
    void watchBeneath();
    // Marks the layers that an event to `receiver` may change the window beneath of.
    void noteEvent(const QObject* receiver, const QEvent* event);
    // Judges the window's last paint once it is over.
    // Takes note of a key press or click that the layer's own code answers.
    void noteInputInside(OverlayLayer* layer, const QEvent* event);
    void endPainting();
    // Marks the layers above the one at `holder` (-1: all of them).
    void markBeneathChanged(qsizetype holder);
    // Draws stale pictures again in the background once the window beneath has been still a
    // while, a band of rows a turn: the layers' closing then puts a picture back rather than
    // painting every widget of the window.
    void waitToRedrawBackdrops();
    void startBackdropRedraw();
    void redrawBackdropBand(quint64 pass);
    // The layers above or below changed: a redraw under way starts again, with a fresh count
    // of the passes cut short.
    void restartBackdropRedraw();
    friend class OverlayLayer;

    QWidget* m_window;
    QImage m_spareBackdrop;
    int m_spareRowsTouched = 0;
    bool m_warming = false;
    bool m_watching = false;
    // The window is painting; whether any paint reached a widget, the layers' among them.
    bool m_painting = false;
    bool m_layerPainted = false;
    // The window's paint on its way is being delivered ahead of one asked for at once, and
    // whether there was one.
    bool m_takingQueuedPaint = false;
    bool m_tookQueuedPaint = false;
    QList<QPointer<OverlayLayer>> m_layers;
    TimerSource* m_timers = nullptr;
    // The wait for the window beneath to settle before its pictures are drawn again.
    std::unique_ptr<ControllerTimer> m_redrawWait;
    // Where the next band of a redraw under way starts (-1: none is), and which pass it is.
    int m_redrawRow = -1;
    quint64 m_redrawPass = 0;
    // Something beneath changed since the wait or the pass began.
    bool m_changedSinceRedraw = false;
    // Passes that a change cut short one after another; past a few, something beneath changes
    // all the time (a spinner) and the pictures stay stale until the layers change.
    int m_redrawsCutShort = 0;
    bool m_redrawGivenUp = false;
    // The host is drawing the window into a picture: what that delivers beneath is not a change.
    bool m_rendering = false;
};

// The barrier colour of modal dialogs.
QColor dialogBarrierColor();

} // namespace rurevuru
