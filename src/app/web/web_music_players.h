#pragma once

#include "ui/music_player.h"

#include <memory>

namespace rurevuru {

class StateContainer;

// Players on the built-in web engine. Their pages have a transparent background and may
// not open windows of their own; a page that fails to load counts as a failed player.
class WebMusicPlayers final : public MusicPlayerFactory
{
public:
    WebMusicPlayers();

    // None when the engine cannot start here: as root with the engine's sandbox on, the
    // engine would end the whole program instead of failing.
    std::unique_ptr<MusicPlayer> create() override;

    // How many windows the players' pages asked for and were refused.
    int refusedWindows() const { return *m_refusedWindows; }

private:
    std::shared_ptr<int> m_refusedWindows;
};

// Whether the engine's sandbox is on while the process runs as root, which the engine
// does not survive. Reads the engine's own switches, not the program's.
bool webEngineSandboxBlocksRoot();

// Hands the web engine's players to the container.
void useWebMusicPlayers(StateContainer& container);

} // namespace rurevuru
