/*
 * Works out what the sheet page shows from plain values, without touching widgets: the section
 * table, the play mode filter, the jump list, the outgoing shares, the pin test and the title. The
 * jump list is built on the filter and the filter on the play-hidden ids, so the page and its
 * navigation agree as long as both are given the same order and flags. Apart from two constant
 * tables built on first use, nothing is kept between calls.
 */
#include "features/characters/sheet/sheet_screen_model.h"

#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "data/store/pin_type.h"

namespace rurevuru {

const QList<SheetSectionLabel>& sheetSectionLabels()
{
    // Built once, on the first call; later calls hand out the same list, so callers may hold on to
    // the reference.
    static const QList<SheetSectionLabel> labels{
        {QStringLiteral("overview"), QStringLiteral("Overview"),
         QStringLiteral("Identity, player, XP, proficiency, and quick stats")},
        {QStringLiteral("abilities"), QStringLiteral("Ability scores"), QStringLiteral("STR through CHA")},
        {QStringLiteral("combat"), QStringLiteral("Combat"),
         QStringLiteral("AC, HP, initiative, speed, death saves")},
        {QStringLiteral("notes"), QStringLiteral("Notes"),
         QStringLiteral("Session reminders and table notes")},
        {QStringLiteral("skills_saves"), QStringLiteral("Skills & saves"),
         QStringLiteral("Saving throws and skill list")},
        {QStringLiteral("weapons"), QStringLiteral("Attacks & weapons"),
         QStringLiteral("Weapon attacks and damage")},
        {QStringLiteral("personality"), QStringLiteral("Personality"),
         QStringLiteral("Traits, ideal, bond, flaw, languages")},
        {QStringLiteral("features_equipment"), QStringLiteral("Features & equipment"),
         QStringLiteral("Class features, gear, and currency")},
        {QStringLiteral("appearance"), QStringLiteral("Appearance"),
         QStringLiteral("Gender, pronouns, age, height, eyes, and similar details")},
        {QStringLiteral("story"), QStringLiteral("Story"),
         QStringLiteral("Allies, organizations, and backstory")},
        {QStringLiteral("extra"), QStringLiteral("Extra & treasure"),
         QStringLiteral("Additional features and treasure")},
        {QStringLiteral("achievements"), QStringLiteral("Achievements"),
         QStringLiteral("Awards earned in linked campaigns")},
        {QStringLiteral("spellcasting"), QStringLiteral("Spellcasting"),
         QStringLiteral("Spell stats, cantrips, and spells")},
        {QStringLiteral("resources"), QStringLiteral("Resources"),
         QStringLiteral("Class resources and other trackers")},
        {QStringLiteral("changelog"), QStringLiteral("Change log"),
         QStringLiteral("Recent sheet edits and level changes")},
    };
    return labels;
}

QString sheetSectionLabel(const QString& id)
{
    for (const SheetSectionLabel& row : sheetSectionLabels()) {
        if (row.id == id)
            return row.label;
    }
    return id;
}

const QStringList& playHiddenSections()
{
    static const QStringList hidden{QStringLiteral("personality"), QStringLiteral("appearance"),
                                    QStringLiteral("story"), QStringLiteral("extra")};
    return hidden;
}

QStringList visibleSheetSections(const QStringList& order, bool playMode, bool editing)
{
    // Editing wins over play mode, so a section hidden during play can still be reached for
    // editing. With play mode on and editing off, {combat, story, notes} becomes {combat, notes};
    // in the other cases the order comes back untouched.
    if (!playMode || editing)
        return order;
    QStringList visible;
    for (const QString& id : order) {
        if (!playHiddenSections().contains(id))
            visible.append(id);
    }
    return visible;
}

QList<JumpTarget> sheetJumpTargets(const QStringList& order, bool playMode, bool editing)
{
    QList<JumpTarget> targets;
    // Depends on editing alone: the entry is there even while play mode is off.
    if (!editing)
        targets.append({QStringLiteral("play"), QStringLiteral("Play")});
    for (const QString& id : visibleSheetSections(order, playMode, editing))
        targets.append({id, sheetSectionLabel(id)});
    // These two have no row in the section table, so they bring their own labels and come last
    // whatever the user's order is.
    targets.append({QStringLiteral("gallery"), QStringLiteral("Images")});
    targets.append({QStringLiteral("sharing"), QStringLiteral("Sharing")});
    return targets;
}

QList<SheetShareEntry> sheetShareEntries(const std::vector<SharedItem>& items, const QString& characterUuid)
{
    QList<SheetShareEntry> entries;
    for (const SharedItem& item : items) {
        if (item.kind != QLatin1String("sheet_out") || item.uuid != characterUuid)
            continue;
        const Json meta = json::readObject(item.metaJson);
        // A null value turns into an empty string and other values are trimmed, so a blank field
        // counts as missing in the checks below.
        const auto field = [&meta](const char* key) {
            const Json& value = json::member(meta, key);
            return value.is_null() ? QString() : json::textOf(value).trimmed();
        };
        const QString uuid = field("shared_with_uuid");
        // The uuid is the one field without a fallback: it identifies the player, so an entry
        // lacking it is dropped. Metadata holding only the uuid "u1" still gives {"Player",
        // "view", "u1"}.
        if (uuid.isEmpty())
            continue;
        const QString name = field("shared_with_username");
        const QString permission = field("permission");
        entries.append({name.isEmpty() ? QStringLiteral("Player") : name,
                        permission.isEmpty() ? QStringLiteral("view") : permission, uuid});
    }
    return entries;
}

bool isCharacterPinned(const std::vector<EntityPin>& pins, const QString& characterUuid)
{
    for (const EntityPin& pin : pins) {
        // The stored type is normalized before it is compared, while the id has to match exactly.
        if (normalizePinType(pin.entityType) == QLatin1String("character") && pin.entityId == characterUuid)
            return true;
    }
    return false;
}

QString sheetTitle(const SheetData& sheet, const Character& character)
{
    const QString race = sheet.raceLine();
    // Trimming serves only the blank test; the text is returned with its spaces. A race line of "
    // " and the name "Mira" give "Mira".
    if (!race.trimmed().isEmpty())
        return race;
    const QString name = sheet.name();
    if (!name.trimmed().isEmpty())
        return name;
    return character.name;
}

} // namespace rurevuru
