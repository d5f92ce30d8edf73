// The summaries the long lists show, read from a glance of each sheet, against the same
// summaries worked out from the whole decoded sheet, as the lists made them before.
#include "data/json/json_util.h"
#include "data/documents/lite_npc.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/list/character_row_summary.h"
#include "features/characters/list/heatmap_data.h"
#include "features/npcs/npc_row_summaries.h"
#include "support/scoped_time_zone.h"
#include "support/sheet_samples.h"
#include "widgets/page_helpers.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// Joins the class names with " / ", so Fighter and Wizard give "Fighter / Wizard". A sheet without
// classes joins to an empty string, which goes through dash() just as the empty string of an
// unreadable sheet does.
QString namesOfClasses(const SheetData& sheet)
{
    QStringList names;
    for (const ClassLevel& entry : sheet.classLevels())
        names << entry.name;
    return dash(names.join(QStringLiteral(" / ")));
}

// Gives an empty string for a non-object, a missing key and a null alike, and trims the rest, so a
// race made of spaces counts as absent in the isEmpty() tests below.
QString trimmedMember(const Json& object, const char* key)
{
    if (!object.is_object())
        return {};
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return {};
    return json::textOf(*it).trimmed();
}

// The character list's row as it was worked out from the decoded sheet.
CharacterRowSummary decodedCharacterSummary(const Character& character)
{
    CharacterRowSummary summary;
    // The row's own dates are taken before the try, so they stay in the summary when the sheet
    // cannot be decoded.
    for (const QDateTime& date : HeatmapData::rowDatesOf(character))
        summary.days.append(date.date());
    try {
        SheetData sheet = SheetData::decode(character.sheetJson);
        summary.race = dash(json::textOf(json::member(sheet.overview(), "race")));
        summary.background = dash(json::textOf(json::member(sheet.overview(), "background")));
        summary.classes = namesOfClasses(sheet);
        summary.level = QString::number(sheet.level());
        // Changelog days follow the row's days. The test compares the lists element by element, so
        // the order counts, and a day that occurs twice stays in twice.
        for (const QDateTime& date : HeatmapData::changelogDatesOf(sheet.changelog()))
            summary.days.append(date.date());
        // The one-shot planner's party line.
        QStringList pieces;
        const QString race = trimmedMember(sheet.overview(), "race");
        const QString subrace = trimmedMember(sheet.overview(), "subrace");
        // Race "Elf" with subrace "High" gives "Elf (High)", then a space and the class line. A
        // subrace without a race is left out, and with neither race nor classes the line is empty.
        if (!race.isEmpty())
            pieces.append(subrace.isEmpty() ? race : race + QStringLiteral(" (") + subrace + QLatin1Char(')'));
        if (const QString classes = sheet.classLine().trimmed(); !classes.isEmpty())
            pieces.append(classes);
        summary.raceAndClasses = pieces.join(QLatin1Char(' '));
    } catch (...) {
        // raceAndClasses needs no reset: it is assigned last in the try, so it is still empty if
        // something above it threw.
        summary.race = summary.classes = summary.level = summary.background = dash(QString());
    }
    summary.updated = pageDateFmt().format(character.updatedAt.toLocal().toDateTime().date());
    return summary;
}

// The NPC register's row of a full sheet, likewise.
SheetNpcSummary decodedNpcSummary(const Character& sheet)
{
    SheetNpcSummary summary;
    try {
        SheetData data = SheetData::decode(sheet.sheetJson);
        summary.race = dash(liteNpc::text(data.overview(), "race"));
        summary.classes = namesOfClasses(data);
        summary.level = QString::number(data.level());
    } catch (const std::exception&) {
        summary.race = summary.classes = summary.level = dash(QString());
    }
    summary.updated = pageDateFmt().format(sheet.updatedAt.toLocal().toDateTime());
    return summary;
}

TEST(RowSummarySamples, SummariesOfEverySampleAreTheDecodedSheetsOnes)
{
    // Both summaries turn UTC times into local days, so the zone is fixed to keep the result
    // independent of the machine. Noon UTC is 07:00 in New York on 1 January and 08:00 on 1 June,
    // the same day in both cases.
    test::ScopedTimeZone zone("America/New_York");
    for (const QString& text : test::sheetSamples()) {
        SCOPED_TRACE(text.left(120).toStdString());
        Character character;
        character.uuid = QStringLiteral("c1");
        character.name = QStringLiteral("Aria");
        character.createdAt = *Timestamp::parse(QStringLiteral("2024-01-01T12:00:00Z"));
        character.updatedAt = *Timestamp::parse(QStringLiteral("2024-06-01T12:00:00Z"));
        character.sheetJson = text;

        const CharacterRowSummary row = CharacterRowSummary::of(character);
        const CharacterRowSummary before = decodedCharacterSummary(character);
        EXPECT_EQ(row.race, before.race);
        EXPECT_EQ(row.classes, before.classes);
        EXPECT_EQ(row.level, before.level);
        EXPECT_EQ(row.background, before.background);
        EXPECT_EQ(row.updated, before.updated);
        EXPECT_EQ(row.days, before.days);
        EXPECT_EQ(row.raceAndClasses, before.raceAndClasses);

        // datesOf() must give the same days, in the same order, as the row's dates followed by the
        // changelog's.
        QList<QDate> heatmapDays;
        for (const QDateTime& date : HeatmapData::datesOf(character))
            heatmapDays.append(date.date());
        EXPECT_EQ(heatmapDays, before.days);

        const SheetNpcSummary npc = SheetNpcSummary::of(character);
        const SheetNpcSummary npcBefore = decodedNpcSummary(character);
        EXPECT_EQ(npc.race, npcBefore.race);
        EXPECT_EQ(npc.classes, npcBefore.classes);
        EXPECT_EQ(npc.level, npcBefore.level);
        EXPECT_EQ(npc.updated, npcBefore.updated);
    }
}

} // namespace
} // namespace rurevuru
