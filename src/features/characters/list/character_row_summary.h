#pragma once

#include "data/store/models.h"

#include <QDate>
#include <QList>
#include <QString>

namespace rurevuru {

class SheetGlance;

// What the character list shows of one character and what it adds to the year of sheet
// activity, worked out from its sheet and row times. Pure, so that a long list is
// summarised on worker threads.
struct CharacterRowSummary
{
    QString race;
    QString classes;
    QString level;
    QString background;
    QString updated;
    // The race with its subrace and the classes with their levels ("Elf (High) Wizard 3"), as
    // the one-shot planner's party names a character; empty when the sheet says none of them.
    QString raceAndClasses;
    // The first class, the level and the race with its subrace ("Wizard - Level 3 - Elf
    // (High)"), as the export page names a character; an unreadable sheet reads as a blank one.
    QString classLevelRace;
    // The local dates of its counted sheet edits (HeatmapData::datesOf), one per edit.
    QList<QDate> days;

    static CharacterRowSummary of(const Character& character);
    static QString classLevelRaceOf(const SheetGlance& sheet);
    // Whether a summary of `from` holds for `now`: the same sheet text and row times.
    static bool sameVersion(const Character& from, const Character& now);
};

} // namespace rurevuru
