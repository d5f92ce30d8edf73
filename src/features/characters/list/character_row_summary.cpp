#include "features/characters/list/character_row_summary.h"

#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/list/heatmap_data.h"
#include "ui/summary_cache.h"
#include "widgets/page_helpers.h"

#include <QStringList>

namespace rurevuru {

namespace {

void addDays(QList<QDate>& days, const QList<QDateTime>& dates)
{
    for (const QDateTime& date : dates) {
        if (date.isValid())
            days.append(date.date());
    }
}

} // namespace

CharacterRowSummary CharacterRowSummary::of(const Character& character)
{
    CharacterRowSummary summary;
    addDays(summary.days, HeatmapData::rowDatesOf(character));
    try {
        SheetData sheet = SheetData::decode(character.sheetJson);
        summary.race = dash(json::textOf(json::member(sheet.overview(), "race")));
        summary.background = dash(json::textOf(json::member(sheet.overview(), "background")));
        QStringList names;
        for (const ClassLevel& entry : sheet.classLevels())
            names << entry.name;
        summary.classes = dash(names.join(QStringLiteral(" / ")));
        summary.level = QString::number(sheet.level());
        addDays(summary.days, HeatmapData::changelogDatesOf(sheet));
    } catch (...) {
        // An unreadable sheet keeps its row, with nothing to tell about it.
        summary.race = summary.classes = summary.level = summary.background = dash(QString());
    }
    summary.updated = pageDateFmt().format(character.updatedAt.toLocal().toDateTime().date());
    return summary;
}

bool CharacterRowSummary::sameVersion(const Character& from, const Character& now)
{
    // The times first: a sheet of kilobytes is read only when they agree, and its text is
    // usually the same shared string.
    return from.createdAt == now.createdAt && from.updatedAt == now.updatedAt &&
           sameText(from.sheetJson, now.sheetJson);
}

} // namespace rurevuru
