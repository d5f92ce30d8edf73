/*
 * Holds the fixed hooks behind the one-shot page's Preset select: each id and label becomes an
 * option, and the chosen id goes to choosePreset, which refreshes the premise, quest and NPC
 * fields.
 */
#include "features/one_shot/hook_presets.h"

namespace rurevuru {

// Built on the first call and kept until the program ends, so the reference stays valid. Rows fill
// HookPreset by position: two swapped strings would still compile. The "custom" id must keep its
// spelling, since choosePreset compares with it to leave the typed fields alone.
const std::vector<HookPreset>& hookPresets()
{
    // clang-format off
    static const std::vector<HookPreset> presets = {
        // id, label, premise, quest title, NPC name, NPC role
        {QStringLiteral("dockside-heist"), QStringLiteral("Dockside heist"),
         QStringLiteral("A sealed crate arrives at the docks under false papers. The buyer wants it moved before dawn \u2014 and someone else wants it more."),
         QStringLiteral("Steal the sealed crate"), QStringLiteral("Captain Veil"), QStringLiteral("Patron")},
        {QStringLiteral("missing-caravan"), QStringLiteral("Missing caravan"),
         QStringLiteral("A merchant caravan never reached the next town. Tracks vanish at a ruined watchtower \u2014 and the cargo included something the guild wants back quietly."),
         QStringLiteral("Find the lost caravan"), QStringLiteral("Mistress Halden"), QStringLiteral("Guild factor")},
        {QStringLiteral("haunted-inn"), QStringLiteral("Haunted inn"),
         QStringLiteral("Guests at the Hollowmere inn wake with the same dream and one shared bruise. The innkeeper will pay well for a quiet solution before the festival."),
         QStringLiteral("End the inn\u2019s haunting"), QStringLiteral("Marla Finch"), QStringLiteral("Innkeeper")},
        {QStringLiteral("custom"), QStringLiteral("Custom"), {}, {}, {}, {}},
    };
    // clang-format on
    return presets;
}

} // namespace rurevuru
