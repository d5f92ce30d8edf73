/*
 * Works out the text columns of the two NPC tables from stored records, and provides the stores
 * that keep the results. Each store is given a way to name a record, to tell whether its summary
 * still holds, and to make a new one. Full sheets are read through SheetGlance and lite cards
 * through the liteNpc helpers; on both sides a document that fails to read gives placeholder or
 * default columns beside the record's own date.
 */
#include "features/npcs/npc_row_summaries.h"

#include "data/documents/lite_npc.h"
#include "data/sheet/sheet_glance.h"
#include "widgets/page_helpers.h"

#include <QStringList>

#include <exception>
#include <memory>

namespace rurevuru {

const Provider<SummaryStore<Character, SheetNpcSummary>>
    sheetNpcSummariesProvider("sheetNpcSummariesProvider", [](StateContainer&) {
        return std::make_unique<SummaryStore<Character, SheetNpcSummary>>(
            SummaryStore<Character, SheetNpcSummary>::Cache::Recipe{
                .key = [](const Character& sheet) { return sheet.uuid; },
                .same = &SheetNpcSummary::sameVersion,
                .summarize = &SheetNpcSummary::of});
    });

const Provider<SummaryStore<Npc, LiteNpcSummary>>
    liteNpcSummariesProvider("liteNpcSummariesProvider", [](StateContainer&) {
        return std::make_unique<SummaryStore<Npc, LiteNpcSummary>>(
            SummaryStore<Npc, LiteNpcSummary>::Cache::Recipe{.key = [](const Npc& npc) { return npc.uuid; },
                                                             .same = &LiteNpcSummary::sameVersion,
                                                             .summarize = &LiteNpcSummary::of});
    });

namespace {

// The stored time is turned to local time first, so the day shown is the user's own.
QString dateText(const Timestamp& at)
{
    return pageDateFmt().format(at.toLocal().toDateTime());
}

} // namespace

SheetNpcSummary SheetNpcSummary::of(const Character& sheet)
{
    SheetNpcSummary summary;
    try {
        const SheetGlance data = SheetGlance::read(sheet.sheetJson);
        const std::vector<ClassLevel> levels = data.classLevels();
        // Only the names are joined: a Fighter and Wizard sheet reads "Fighter / Wizard", and the
        // level has its own column.
        QStringList classes;
        for (const ClassLevel& entry : levels)
            classes << entry.name;
        summary.race = dash(liteNpc::text(data.overview(), "race"));
        summary.classes = dash(classes.join(QStringLiteral(" / ")));
        summary.level = QString::number(SheetData::levelOf(levels));
    } catch (const std::exception&) {
        // One sheet that cannot be read keeps its row, its name and its actions; the rest
        // of the register is drawn as usual.
        summary.race = summary.classes = summary.level = dash(QString());
    }
    // Set after the try, as the time comes from the record and not from the sheet's text: an
    // unreadable sheet still shows its date.
    summary.updated = dateText(sheet.updatedAt);
    return summary;
}

bool SheetNpcSummary::sameVersion(const Character& from, const Character& now)
{
    // Both must match, so a text changed under an unchanged time is still summarised again.
    return from.updatedAt == now.updatedAt && sameText(from.sheetJson, now.sheetJson);
}

LiteNpcSummary LiteNpcSummary::of(const Npc& npc)
{
    // A document that cannot be read is an empty object: every column from defaults.
    Json document = liteNpc::decode(npc.dataJson);
    // Should reading a field throw, the second call works from an empty object: the columns take
    // their defaults and the card keeps its date.
    try {
        return summaryOf(document, npc.updatedAt);
    } catch (...) {
        return summaryOf(Json::object(), npc.updatedAt);
    }
}

LiteNpcSummary LiteNpcSummary::summaryOf(const Json& document, const Timestamp& updatedAt)
{
    return {.type = dash(liteNpc::text(document, "npc_type")),
            .race = dash(liteNpc::text(document, "race")),
            .role = dash(liteNpc::text(document, "class_name")),
            .acHp = liteNpc::armorAndHitPoints(document),
            .campaignKey = liteNpc::campaignKey(document, liteNpc::CampaignMatch::asStored),
            .updated = dateText(updatedAt)};
}

bool LiteNpcSummary::sameVersion(const Npc& from, const Npc& now)
{
    // The name is not compared because the summary does not hold it; the table row takes it from
    // the card itself.
    return from.updatedAt == now.updatedAt && sameText(from.dataJson, now.dataJson);
}

} // namespace rurevuru
