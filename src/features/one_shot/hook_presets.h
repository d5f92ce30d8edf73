#pragma once

#include <QString>

#include <vector>

namespace rurevuru {

// A ready-made hook: the premise, quest and NPC a one-shot starts from.
struct HookPreset
{
    QString id;
    QString label;
    QString premise;
    QString questTitle;
    QString npcName;
    QString npcRole;
};

// The presets in the order offered; the last one, "custom", changes no text.
const std::vector<HookPreset>& hookPresets();

} // namespace rurevuru
