#include "features/characters/list/heatmap_data.h"

#include "data/json/json_util.h"
#include "data/sheet/sheet_glance.h"
#include "platform/clock.h"
#include "platform/timestamp.h"

namespace rurevuru {

HeatmapData HeatmapData::fromCharacters(const std::vector<Character>& characters, const Clock& clock)
{
    HeatmapData data;
    data.today = clock.localNow().toDateTime().date();
    for (const Character& character : characters)
        data.dates += datesOf(character);
    return data;
}

QList<QDateTime> HeatmapData::datesOf(const Character& character)
{
    QList<QDateTime> dates = rowDatesOf(character);
    try {
        dates += changelogDatesOf(SheetGlance::read(character.sheetJson).changelog());
    } catch (...) {
        // An unreadable sheet still has its row times.
    }
    return dates;
}

QList<QDateTime> HeatmapData::rowDatesOf(const Character& character)
{
    const QDateTime created = character.createdAt.toLocal().toDateTime();
    const QDateTime updated = character.updatedAt.toLocal().toDateTime();
    QList<QDateTime> dates{created};
    // Saving a sheet the day it was made is one day's work, not two.
    if (updated.date() != created.date())
        dates.append(updated);
    return dates;
}

namespace {

// The readable times of a changelog, as changelogDatesOf takes them.
template <typename Take> void forEachChangeTime(const JsonList& changelog, Take take)
{
    for (const Json& entry : changelog) {
        // Only an entry without "at" falls back on "created_at": one whose "at" is there but
        // null has a time that reads as nothing, and counts nothing.
        const bool hasAt = entry.is_object() && entry.contains("at");
        const Json& value = json::member(entry, hasAt ? "at" : "created_at");
        if (value.is_null())
            continue;
        if (const std::optional<Timestamp> time = Timestamp::parse(json::textOf(value)))
            take(*time);
    }
}

} // namespace

QList<QDateTime> HeatmapData::changelogDatesOf(const JsonList& changelog)
{
    QList<QDateTime> dates;
    forEachChangeTime(changelog, [&](const Timestamp& time) { dates.append(time.toLocal().toDateTime()); });
    return dates;
}

QList<QDate> HeatmapData::changelogDaysOf(const JsonList& changelog)
{
    QList<QDate> days;
    forEachChangeTime(changelog, [&](const Timestamp& time) { days.append(time.localDate()); });
    return days;
}

} // namespace rurevuru
