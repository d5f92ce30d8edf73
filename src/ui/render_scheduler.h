#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace rurevuru {

// Brings a widget up to date once per event-loop turn, however many of the values it
// shows deliver in that turn. While the widget lies beneath another page (hidden in a
// window that shows) it is left alone: it catches up once when it shows again, before it
// paints.
class RenderScheduler : public QObject
{
    Q_OBJECT

public:
    // `beneath` runs instead of `render` in a turn that finds the widget beneath another
    // page; it may be empty.
    RenderScheduler(QWidget* widget, std::function<void()> render, std::function<void()> beneath = {});

    // Renders at the next turn of the event loop; more requests before then add nothing.
    void request();
    // Renders now, or marks the widget for catching up when it lies beneath another page.
    void renderNow();
    // Renders when the widget next shows (now, if it shows already); a widget about to show
    // for the first time renders as it is polished, before its layout first runs, so that
    // the layout is of what it shows. A page made before it is put in its window first
    // renders there: showing its body in the constructor would polish every widget of it
    // once out of the window and once again when it moves in.
    void renderOnShow();
    // For a widget made ahead of its first show and kept out of sight: renders now if its
    // first render still waits for that show, so the show finds it filled.
    void renderAhead();
    bool isPending() const { return m_pending; }
    // A render skipped while beneath another page waits for the widget to show.
    bool isDeferred() const { return m_deferred; }
    // Hidden in a window that shows: another page lies over this one.
    bool beneathAnotherPage() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_widget;
    std::function<void()> m_render;
    std::function<void()> m_beneath;
    bool aboutToShow() const;

    bool m_pending = false;
    bool m_deferred = false;
    bool m_renderOnPolish = false;
};

} // namespace rurevuru
