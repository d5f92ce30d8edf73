#pragma once

#include "data/json_util.h"
#include "data/models.h"

#include <QString>

namespace rurevuru {

// What the register shows of a full NPC sheet, worked out from its sheet and time. Pure, so
// that a long register is summarised on worker threads.
struct SheetNpcSummary
{
    QString race;
    QString classes;
    QString level;
    QString updated;

    static SheetNpcSummary of(const Character& sheet);
    // The same sheet text and time.
    static bool sameVersion(const Character& from, const Character& now);
};

// What the register shows of a lite card, from its document and time; the campaign's name
// is looked up by `campaignKey` when the row is drawn, as the campaigns change on their own.
struct LiteNpcSummary
{
    QString type;
    QString race;
    QString role;
    QString acHp;
    QString campaignKey;
    QString updated;

    static LiteNpcSummary of(const Npc& npc);
    // The same document and time.
    static bool sameVersion(const Npc& from, const Npc& now);

private:
    static LiteNpcSummary summaryOf(const Json& document, const Timestamp& updatedAt);
};

} // namespace rurevuru
