#pragma once

#include "data/store/models.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace rurevuru {

// One log line as the log box shows it: the round label ("R3") and the text after it.
struct LogSplit
{
    QString label;
    QString text;
};

// A line "R<round> <text>" splits into its label and text; any other line is shown whole
// under the current round.
LogSplit splitLog(const QString& message, std::int64_t currentRound);

// The stored lines in order, joined by line feeds, with no line feed after the last.
QString logText(const std::vector<CombatLog>& lines);

// The suggested file name of a saved log: the encounter's name without anything but ASCII
// letters, digits, underscores, hyphens and spaces ("combat" when nothing is left), then
// "-log.txt".
QString combatLogFileName(const QString& encounterName);

// The lines the tracker writes.
namespace combatLine {
QString started();
QString turn(std::int64_t round, const QString& name);
QString joined(std::int64_t round, const QString& name, std::int64_t initiative, std::int64_t hp,
               std::int64_t maxHp);
QString note(std::int64_t round, const QString& trimmedText);
// Damage ("took") or healing ("healed"): the amount as asked, without its sign, and the HP
// it left.
QString adjusted(std::int64_t round, const QString& name, const QString& verb, std::int64_t amount,
                 std::int64_t newHp, std::int64_t maxHp);
QString removed(const QString& name);
QString pushed(const QString& name);
} // namespace combatLine

} // namespace rurevuru
