#include "features/characters/list/character_row_summary.h"

#include "data/json/json_util.h"
#include "data/sheet/sheet_glance.h"
#include "features/characters/list/heatmap_data.h"
#include "ui/summary_cache.h"
#include "widgets/page_helpers.h"

#include <QStringList>

namespace rurevuru {

namespace {

// Absent and null read as no text; anything else in its text form, trimmed.
QString trimmedAt(const Json& object, const char* key)
{
    const Json& value = json::member(object, key);
    return value.is_null() ? QString() : json::textOf(value).trimmed();
}

QString raceAndClassesOf(const SheetGlance& sheet, const std::vector<ClassLevel>& classes)
{
    QStringList pieces;
    const QString race = trimmedAt(sheet.overview(), "race");
    const QString subrace = trimmedAt(sheet.overview(), "subrace");
    if (!race.isEmpty())
        pieces.append(subrace.isEmpty() ? race : race + QStringLiteral(" (") + subrace + QLatin1Char(')'));
    const QString classLine = SheetData::classLineOf(classes).trimmed();
    if (!classLine.isEmpty())
        pieces.append(classLine);
    return pieces.join(QLatin1Char(' '));
}

} // namespace

CharacterRowSummary CharacterRowSummary::of(const Character& character)
{
    CharacterRowSummary summary;
    // As HeatmapData::rowDatesOf: the day it was made, and the day of its last change when
    // that is another day.
    const QDate created = character.createdAt.localDate();
    const QDate updated = character.updatedAt.localDate();
    summary.days.append(created);
    if (updated != created)
        summary.days.append(updated);
    try {
        const SheetGlance sheet = SheetGlance::read(character.sheetJson);
        summary.race = dash(json::textOf(json::member(sheet.overview(), "race")));
        summary.background = dash(json::textOf(json::member(sheet.overview(), "background")));
        const std::vector<ClassLevel> classes = sheet.classLevels();
        QStringList names;
        for (const ClassLevel& entry : classes)
            names << entry.name;
        summary.classes = dash(names.join(QStringLiteral(" / ")));
        summary.level = QString::number(SheetData::levelOf(classes));
        summary.raceAndClasses = raceAndClassesOf(sheet, classes);
        summary.classLevelRace = classLevelRaceOf(sheet);
        summary.days += HeatmapData::changelogDaysOf(sheet.changelog());
    } catch (...) {
        // An unreadable sheet keeps its row, with nothing to tell about it.
        summary.race = summary.classes = summary.level = summary.background = dash(QString());
        summary.raceAndClasses.clear();
        summary.classLevelRace = classLevelRaceOf(SheetGlance::of(SheetData()));
    }
    summary.updated = pageDateFmt().format(updated);
    return summary;
}

QString CharacterRowSummary::classLevelRaceOf(const SheetGlance& sheet)
{
    const std::vector<ClassLevel> classes = sheet.classLevels();
    QStringList parts;
    parts << (classes.empty() ? QStringLiteral("Character") : classes.front().name);
    parts << QStringLiteral("Level ") + QString::number(sheet.level());
    const QString race = trimmedAt(sheet.overview(), "race");
    if (!race.isEmpty()) {
        const QString subrace = trimmedAt(sheet.overview(), "subrace");
        parts << (subrace.isEmpty() ? race : race + QStringLiteral(" (") + subrace + QLatin1Char(')'));
    }
    return parts.join(QStringLiteral(" - "));
}

bool CharacterRowSummary::sameVersion(const Character& from, const Character& now)
{
    // The times first: a sheet of kilobytes is read only when they agree, and its text is
    // usually the same shared string.
    return from.createdAt == now.createdAt && from.updatedAt == now.updatedAt &&
           sameText(from.sheetJson, now.sheetJson);
}

} // namespace rurevuru
