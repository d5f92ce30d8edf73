/*
 * Builds the text of combat log lines and turns stored lines back into what is displayed or
 * exported. The builders for starting, joining, notes and HP changes put "R<round> " in front, and
 * splitLog takes that prefix off again, so the two must change together. Export joins the messages
 * as stored, prefix included.
 */
#include "features/combat/combat_log_text.h"

#include "data/store/combat_turn.h"

#include <QRegularExpression>

namespace rurevuru {

LogSplit splitLog(const QString& message, std::int64_t currentRound)
{
    // "." must run across line breaks: a note may hold several lines.
    static const QRegularExpression prefixed(QStringLiteral("^R(\\d+)\\s+(.*)$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    // Trimming lets a line with leading blanks still match. "R3 Goblin falls" gives "R3" and
    // "Goblin falls"; a bare "R3" has no space after the digits and falls through.
    const QRegularExpressionMatch match = prefixed.match(message.trimmed());
    if (match.hasMatch())
        return {QStringLiteral("R") + match.captured(1), match.captured(2)};
    return {QStringLiteral("R") + QString::number(currentRound), message};
}

QString logText(const std::vector<CombatLog>& lines)
{
    QStringList messages;
    messages.reserve(qsizetype(lines.size()));
    for (const CombatLog& line : lines)
        messages << line.message;
    return messages.join(QLatin1Char('\n'));
}

QString combatLogFileName(const QString& encounterName)
{
    // \w is ASCII here: accented letters go with the punctuation.
    static const QRegularExpression unsafe(QStringLiteral("[^\\w\\- ]+"));
    // Whole runs are dropped, not replaced: "Café: Night 2" becomes "Caf Night 2-log.txt".
    QString base = encounterName;
    base.remove(unsafe);
    if (base.isEmpty())
        base = QStringLiteral("combat");
    return base + QStringLiteral("-log.txt");
}

namespace combatLine {

QString started()
{
    return QStringLiteral("R1 Encounter started");
}

QString turn(std::int64_t round, const QString& name)
{
    return combatTurnLine(round, name);
}

QString joined(std::int64_t round, const QString& name, std::int64_t initiative, std::int64_t hp,
               std::int64_t maxHp)
{
    // One arg call fills all five places in a single pass, so a name that itself contains "%3"
    // stays as typed; chained calls would substitute into it.
    return QStringLiteral("R%1 %2 joined (Initiative %3, HP %4/%5)")
        .arg(QString::number(round), name, QString::number(initiative), QString::number(hp),
             QString::number(maxHp));
}

QString note(std::int64_t round, const QString& trimmedText)
{
    return QStringLiteral("R") + QString::number(round) + QLatin1Char(' ') + trimmedText;
}

QString adjusted(std::int64_t round, const QString& name, const QString& verb, std::int64_t amount,
                 std::int64_t newHp, std::int64_t maxHp)
{
    return QStringLiteral("R") + QString::number(round) + QLatin1Char(' ') + name + QLatin1Char(' ') + verb +
           QLatin1Char(' ') + QString::number(amount) + QStringLiteral(" (HP ") + QString::number(newHp) +
           QLatin1Char('/') + QString::number(maxHp) + QLatin1Char(')');
}

// Carries no round, so splitLog labels it with whatever round its caller passes, not the round of
// the removal.
QString removed(const QString& name)
{
    return QStringLiteral("Removed ") + name;
}

QString pushed(const QString& name)
{
    return QStringLiteral("Pushed HP to ") + name;
}

} // namespace combatLine
} // namespace rurevuru
