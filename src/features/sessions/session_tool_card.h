#pragma once

#include "data/store/models.h"
#include "data/documents/session_hub_meta.h"

#include <QString>

#include <optional>
#include <vector>

namespace rurevuru {

class SessionDetailScreenState;

// What one draw of the session page hands its tool cards: the session as stored, what was
// found with it, and the document decoded from it.
struct SessionView
{
    const CalendarSession& session;
    const std::optional<Campaign>& campaign;
    // The gift and link tools' choice of characters.
    const std::vector<Character>& party;
    const std::vector<Npc>& npcs;
    const SessionHubMeta& meta;
};

// What a tool card may ask of the session page. The page holds one decoded document,
// replaced at each delivery of the row; an action changes it and writes it, so two actions
// before the next delivery both land.
class SessionToolHost
{
public:
    virtual ~SessionToolHost() = default;

    virtual SessionDetailScreenState& pageState() = 0;
    virtual SessionHubMeta& document() = 0;
    // Writes the document with the page's note fields and drafts. False when the store
    // refused: nothing is shown, and the caller skips what would follow the write.
    virtual bool persist(std::optional<bool> starsPrompted = std::nullopt) = 0;
    // The local time of an action, in the form entries store ("at").
    virtual QString actionTime() const = 0;
};

// A card of the session page that draws from the session (the timer card draws from the
// table timer instead). Each draw brings it up to date in place: its fields, selects and
// check boxes are never made again, and a list only when its section changed.
class SessionToolCard
{
public:
    virtual ~SessionToolCard() = default;
    virtual void render(const SessionView& view) = 0;
};

} // namespace rurevuru
