#pragma once

#include "data/json/json_fwd.h"
#include "data/store/models.h"
#include "state/provider.h"
#include "ui/summary_store.h"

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

// The register's summaries, kept while the program runs so that the register shows again
// at once when its page is made anew.
extern const Provider<SummaryStore<Character, SheetNpcSummary>> sheetNpcSummariesProvider;
extern const Provider<SummaryStore<Npc, LiteNpcSummary>> liteNpcSummariesProvider;

} // namespace rurevuru
