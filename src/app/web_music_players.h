#pragma once

#include "ui/music_player.h"

#include <QString>

#include <memory>

class QPluginLoader;

namespace rurevuru {

class StateContainer;
class WebPlayerEngine;

// Players on the built-in web engine, which lives in a plugin of its own (rurevuru_web):
// the engine's libraries are large and slow to load, and most sessions never show a
// player, so the plugin is loaded when the first player is asked for, not at start. Their
// pages have a transparent background and may not open windows of their own; a page that
// fails to load counts as a failed player.
class WebMusicPlayers final : public MusicPlayerFactory
{
public:
    // The plugin is looked for in pluginFolder.
    explicit WebMusicPlayers(QString pluginFolder);
    ~WebMusicPlayers() override;

    // None when the engine cannot start here: as root with the engine's sandbox on, the
    // engine would end the whole program instead of failing; without its plugin, or when
    // the plugin does not load, there is no engine either.
    std::unique_ptr<MusicPlayer> create() override;

    // Whether the plugin, and with it the engine, has been loaded.
    bool engineLoaded() const { return m_engine != nullptr; }
    // How many windows the players' pages asked for and were refused.
    int refusedWindows() const { return *m_refusedWindows; }
    // Where the plugin is looked for.
    QString pluginPath() const;

private:
    WebPlayerEngine* loadEngine();

    QString m_pluginFolder;
    std::unique_ptr<QPluginLoader> m_loader;
    WebPlayerEngine* m_engine = nullptr;
    bool m_loadFailed = false;
    std::shared_ptr<int> m_refusedWindows;
};

// Whether the engine's sandbox is on while the process runs as root, which the engine
// does not survive. Reads the engine's own switches, not the program's.
bool webEngineSandboxBlocksRoot();

// Hands the web engine's players to the container; the plugin lies beside the executable.
void useWebMusicPlayers(StateContainer& container);

} // namespace rurevuru
