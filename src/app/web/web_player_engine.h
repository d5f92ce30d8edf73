#pragma once

#include <QObject>
#include <QUrl>

#include <functional>

class QWidget;

namespace rurevuru {

// What the web engine's plugin gives the program. The program loads the plugin, and with
// it the engine, only when a page first shows a player; the two share nothing but Qt and
// this interface, which is why it speaks in Qt's own types.
class WebPlayerEngine
{
public:
    virtual ~WebPlayerEngine() = default;

    // A view of one player page, without a parent. The page has a transparent background
    // and opens no windows: each window it asks for is refused and reported through
    // onRefusedWindow. onLoaded reports each finished load and whether the page came up.
    // Neither callback runs once the view is gone.
    virtual QWidget* createView(std::function<void(bool ok)> onLoaded,
                                std::function<void()> onRefusedWindow) = 0;

    // Starts loading `url` into a view this engine made.
    virtual void load(QWidget* view, const QUrl& url) = 0;
};

} // namespace rurevuru

#define RUREVURU_WEB_PLAYER_ENGINE_IID "org.rurevuru.WebPlayerEngine/1"
Q_DECLARE_INTERFACE(rurevuru::WebPlayerEngine, RUREVURU_WEB_PLAYER_ENGINE_IID)
