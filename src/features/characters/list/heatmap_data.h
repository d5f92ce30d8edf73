#pragma once

#include "data/sheet/sheet_reading.h"
#include "data/store/models.h"

#include <QDate>
#include <QDateTime>
#include <QList>

#include <vector>

namespace rurevuru {

class Clock;

// What the character list's year of sheet activity is drawn from: one local date-time per
// counted sheet edit, and the local date the year ends with. The grid itself is the shared
// HeatmapGrid's, fed with these dates.
struct HeatmapData
{
    QList<QDateTime> dates;
    QDate today;

    // Every listed character's edits, in list order; reads the clock once, for today.
    static HeatmapData fromCharacters(const std::vector<Character>& characters, const Clock& clock);

    // One character's edits: its creation, its last change unless that fell on the same local
    // day, and every changelog entry whose time can be read. A sheet that is not JSON counts
    // only the two row times.
    static QList<QDateTime> datesOf(const Character& character);
    // The row times alone (the first two of datesOf).
    static QList<QDateTime> rowDatesOf(const Character& character);
    // The readable times of a sheet's changelog (SheetData::changelog), as local date-times.
    static QList<QDateTime> changelogDatesOf(const JsonList& changelog);
    // The local days of the same times, one per time.
    static QList<QDate> changelogDaysOf(const JsonList& changelog);
};

} // namespace rurevuru
