#pragma once

#include "app/web/web_player_engine.h"

#include <QObject>

namespace rurevuru {

// The plugin's entry: players on the built-in web engine. Only this plugin links the
// engine, so a start that never shows a player never loads it.
class WebEnginePlugin final : public QObject, public WebPlayerEngine
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID RUREVURU_WEB_PLAYER_ENGINE_IID)
    Q_INTERFACES(rurevuru::WebPlayerEngine)

public:
    using QObject::QObject;

    QWidget* createView(std::function<void(bool ok)> onLoaded,
                        std::function<void()> onRefusedWindow) override;
    void load(QWidget* view, const QUrl& url) override;
};

} // namespace rurevuru
