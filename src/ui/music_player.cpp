/*
 * Supplies the default for the player factory provider: a factory whose create() returns null, so
 * a caller has to test the result before using it.
 */
#include "ui/music_player.h"

namespace rurevuru {

namespace {

class NoMusicPlayers final : public MusicPlayerFactory
{
public:
    std::unique_ptr<MusicPlayer> create() override { return nullptr; }
};

} // namespace

const Provider<ObjectValue<MusicPlayerFactory>>
    musicPlayerFactoryProvider("musicPlayerFactoryProvider", [](StateContainer&) {
        return std::make_unique<ObjectValue<MusicPlayerFactory>>(std::make_unique<NoMusicPlayers>());
    });

} // namespace rurevuru

#include "moc_music_player.cpp"
