#pragma once

#include <QString>

#include <optional>

namespace rurevuru {

class RandomSource;

// The encounter builder: a terrain, a foe and a twist, drawn together on each roll.
class EncounterBuilderGameState
{
public:
    explicit EncounterBuilderGameState(RandomSource& random);

    // Draws terrain, then foe, then twist.
    void roll();
    bool rolled() const { return m_terrain.has_value(); }

    const std::optional<QString>& terrain() const { return m_terrain; }
    const std::optional<QString>& foe() const { return m_foe; }
    const std::optional<QString>& twist() const { return m_twist; }

private:
    RandomSource& m_random;
    std::optional<QString> m_terrain;
    std::optional<QString> m_foe;
    std::optional<QString> m_twist;
};

} // namespace rurevuru
