/*
 * Holds the export page's choices (the kind shown, the ticked uuids, the select-all flags) without
 * touching a widget, and makes the wording its rows, tabs and toasts show. The page's signal
 * handlers change this state and then render from it, so a tick appears only once it is stored
 * here. Each selection is a set of uuids with a flag beside it, and the two are updated together.
 * The meta functions turn stored records into a row's second line and change nothing.
 */
#include "features/settings/export_page_state.h"

#include "data/json/json_util.h"
#include "data/sheet/sheet_glance.h"
#include "features/characters/list/character_row_summary.h"

#include <exception>

namespace rurevuru {

namespace {

const QString kMiddleDot = QStringLiteral(" \u00b7 ");

// A document value as the row shows it: nothing for a missing or null value, else its
// text form, trimmed.
QString shownValue(const Json& value)
{
    return value.is_null() ? QString() : json::textOf(value).trimmed();
}

QString counted(int count, const QString& noun)
{
    // Only exactly 1 takes the singular: 0 gives "0 members", 1 gives "1 member".
    return QString::number(count) + QLatin1Char(' ') + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

QString exportKindTabLabel(ExportKind kind)
{
    switch (kind) {
    case ExportKind::character:
        return QStringLiteral("Characters");
    case ExportKind::campaign:
        return QStringLiteral("Campaigns");
    case ExportKind::npc:
        break;
    }
    return QStringLiteral("NPCs");
}

QString exportKindNoun(ExportKind kind)
{
    // "NPCs" is returned as it stands because lowercasing the tab label, right for "characters",
    // would give "npcs" in the middle of a sentence.
    return kind == ExportKind::npc ? QStringLiteral("NPCs") : exportKindTabLabel(kind).toLower();
}

QString exportKindNothingChosen(ExportKind kind)
{
    switch (kind) {
    case ExportKind::character:
        return QStringLiteral("Select at least one character.");
    case ExportKind::campaign:
        return QStringLiteral("Select at least one campaign.");
    case ExportKind::npc:
        break;
    }
    return QStringLiteral("Select at least one NPC.");
}

bool ExportPageState::setKind(ExportKind next)
{
    // Choosing the kind already shown keeps its ticks, and false lets the page skip a render.
    if (next == kind)
        return false;
    kind = next;
    // The ticked uuids belong to the list being left; kept, they would still count in tickItem's
    // size comparison for the new kind.
    itemSelection.clear();
    allItemsSelected = false;
    sheetAppFormat = false;
    return true;
}

void ExportPageState::toggleItemSelectAll(const QStringList& listed, bool value)
{
    allItemsSelected = value;
    itemSelection.clear();
    if (value)
        itemSelection = QSet<QString>(listed.begin(), listed.end());
}

void ExportPageState::toggleCampaignSelectAll(const QStringList& campaigns, bool value)
{
    allCampaignsSelected = value;
    campaignSelection.clear();
    if (value)
        campaignSelection = QSet<QString>(campaigns.begin(), campaigns.end());
}

void ExportPageState::tickItem(const QString& uuid, bool ticked, int shown)
{
    if (ticked)
        itemSelection.insert(uuid);
    else
        itemSelection.remove(uuid);
    // With 3 rows shown and two ticked, the third tick makes 3 == 3 and sets the flag; unticking
    // one leaves 2 and clears it.
    allItemsSelected = itemSelection.size() == shown;
}

void ExportPageState::tickCampaign(const QString& uuid, bool ticked, int shown)
{
    if (ticked)
        campaignSelection.insert(uuid);
    else
        campaignSelection.remove(uuid);
    allCampaignsSelected = campaignSelection.size() == shown;
}

void ExportPageState::seedCampaigns(const QStringList& campaigns)
{
    // Seeding happens once, so later deliveries can't overwrite the user's ticks. An empty list
    // would use up that one chance, so callers pass a list with campaigns in it.
    if (campaignsSeeded)
        return;
    campaignsSeeded = true;
    campaignSelection = QSet<QString>(campaigns.begin(), campaigns.end());
    allCampaignsSelected = true;
}

QString ExportPageState::characterMeta(const Character& character)
{
    // The lambda is called on the spot so that the sheet can be const although its value comes
    // from either branch of the try.
    const SheetGlance sheet = [&character] {
        try {
            return SheetGlance::read(character.sheetJson);
        } catch (const std::exception&) {
            // A sheet that is not JSON reads as the default one, like a blank sheet.
            return SheetGlance::of(SheetData());
        }
    }();
    return CharacterRowSummary::classLevelRaceOf(sheet);
}

// Walks all members for one campaign; a caller with many campaigns does better to count once and
// use the overload below. A seat without a character still counts as a member: three seats, one
// linked, give "3 members · 1 character".
QString ExportPageState::campaignMeta(const Campaign& campaign, const std::vector<CampaignMember>& members)
{
    int seats = 0;
    int linked = 0;
    for (const CampaignMember& member : members) {
        if (member.campaignUuid != campaign.uuid)
            continue;
        ++seats;
        if (member.characterUuid && !member.characterUuid->isEmpty())
            ++linked;
    }
    return campaignMeta(seats, linked);
}

QString ExportPageState::campaignMeta(int members, int linkedCharacters)
{
    return counted(members, QStringLiteral("member")) + kMiddleDot +
           counted(linkedCharacters, QStringLiteral("character"));
}

QString ExportPageState::npcMeta(const Npc& npc)
{
    const Json data = json::readObject(npc.dataJson);
    QStringList parts{npc.isLite ? QStringLiteral("Lite NPC") : QStringLiteral("NPC sheet")};
    const Json& className = json::member(data, "class_name");
    // "class" is consulted only when "class_name" is missing or null.
    const QString shownClass = shownValue(className.is_null() ? json::member(data, "class") : className);
    if (!shownClass.isEmpty())
        parts << shownClass;
    const QString campaign = shownValue(json::member(data, "campaign_name"));
    if (!campaign.isEmpty())
        parts << campaign;
    // Empty parts were never added, so no separator is left dangling.
    return parts.join(kMiddleDot);
}

QString ExportPageState::title(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("Untitled") : name;
}

} // namespace rurevuru
