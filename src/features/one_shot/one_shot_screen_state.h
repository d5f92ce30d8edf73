#pragma once

#include "data/json/json_fwd.h"
#include "data/store/models.h"

#include <QDate>
#include <QStringList>
#include <QTime>

#include <optional>
#include <utility>
#include <vector>

namespace rurevuru {

class AppDatabase;

// The planner's form: what the user typed and chose, never stored. It starts as a complete
// example (the first preset), so the one-shot can be launched at once.
struct OneShotScreenState
{
    QString title = QStringLiteral("Midnight at Hollowmere");
    QString levelBand = QStringLiteral("1-4");
    QString hours = QStringLiteral("3");
    QString hookPreset;
    QString premise;
    bool openQuest = true;
    QString questTitle;
    bool createNpc = true;
    QString npcName;
    QString npcRole;
    QDate day;
    QString start = QStringLiteral("19:00");
    QString end = QStringLiteral("22:00");
    QString location;
    QStringList selected; // in the order of ticking
    bool launching = false;

    // The form on the day after `today`.
    explicit OneShotScreenState(QDate today);

    // "00:00", "00:30", ... "23:30".
    static const QStringList& timeOptions();
    // "ddd, MMM d, yyyy" in US English.
    static QString dateFmt(QDate date);
    // "Aria - Elf (High) Wizard 3" from the name and what the character list's summary tells
    // of its race and classes; the name alone when that is empty (a sheet that says nothing
    // or cannot be read).
    static QString partyLabel(const QString& name, const QString& raceAndClasses);
    // The time of a slot: hour 19 and minute 0 where unreadable, held to a day's range.
    static QTime parseTime(const QString& slot);

    // Takes the preset's texts (an unknown id counts as "custom", which changes none).
    void applyPreset(const QString& id);
    bool canLaunch() const { return !launching && !title.trimmed().isEmpty(); }

    // What a launch writes, worked out from the form.
    QString notes() const;
    Json hubDocument() const;
    // Start and end of the event; an end not after the start falls on the next day.
    std::pair<QDateTime, QDateTime> eventTimes() const;

    // Writes the campaign, the hook NPC, the event and the party's seats, in that order, and
    // returns the campaign's identifier. A failed write throws; what was written stays.
    QString launch(AppDatabase& db, const std::vector<Character>& characters) const;
};

} // namespace rurevuru
