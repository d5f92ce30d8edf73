/*
 * Turns a combatant's stored values and typed texts into what a roster card shows and into the
 * writes its buttons make. No state is kept between calls: the text and number helpers only
 * compute, and the functions that take a database pass their results to the store. Those writes
 * start from the Combatant handed in, so a stale copy would overwrite newer HP, conditions or
 * death saves. conditions is the one reader of the stored conditions text, and both toggling and
 * the spoken details build on it.
 */
#include "features/combat/combatant_card_state.h"

#include "data/json/json_util.h"
#include "data/store/combat.h"
#include "features/combat/combat_log_text.h"
#include "features/combat/party_roster.h"

#include <algorithm>
#include <limits>

namespace rurevuru {
namespace {

constexpr std::int64_t kMaxHp = 9999;
constexpr std::int64_t kMaxSaves = 3;

// Signed overflow is undefined in C++, so the limits are tested before adding. With a at the
// maximum and b = 1, a > high - 1 holds and the maximum is returned. The sign test on b comes
// first because it keeps high - b and low - b themselves in range.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b)
{
    constexpr std::int64_t high = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t low = std::numeric_limits<std::int64_t>::min();
    if (b > 0 && a > high - b)
        return high;
    if (b < 0 && a < low - b)
        return low;
    return a + b;
}

} // namespace

const QString CombatantCardState::took = QStringLiteral("took");
const QString CombatantCardState::healed = QStringLiteral("healed");

const QStringList& CombatantCardState::combatConditionNames()
{
    static const QStringList names{
        QStringLiteral("Blinded"),       QStringLiteral("Charmed"),    QStringLiteral("Concentrating"),
        QStringLiteral("Deafened"),      QStringLiteral("Frightened"), QStringLiteral("Grappled"),
        QStringLiteral("Incapacitated"), QStringLiteral("Invisible"),  QStringLiteral("Paralyzed"),
        QStringLiteral("Petrified"),     QStringLiteral("Poisoned"),   QStringLiteral("Prone"),
        QStringLiteral("Restrained"),    QStringLiteral("Stunned"),    QStringLiteral("Unconscious")};
    return names;
}

QStringList CombatantCardState::conditions(const QString& storedText)
{
    const std::optional<Json> parsed = json::tryParse(storedText);
    QStringList names;
    if (!parsed || !parsed->is_array())
        return names;
    for (const Json& element : *parsed)
        names << json::textOf(element);
    return names;
}

QString CombatantCardState::toggledConditions(const QString& storedText, const QString& name)
{
    QStringList names = conditions(storedText);
    // The match is exact, case included. A stored list holding "Prone" twice keeps one after a
    // single toggle.
    const qsizetype at = names.indexOf(name);
    if (at >= 0)
        names.removeAt(at);
    else
        names << name;
    // Starting from an explicit array means that removing the last name stores an empty list
    // rather than a JSON null. Elements that were not text are written back as strings, since
    // names holds their text form.
    Json list = Json::array();
    for (const QString& each : names)
        list.push_back(each.toStdString());
    return json::dumpCompactQ(list);
}

std::int64_t CombatantCardState::adjustedHp(std::int64_t hp, std::int64_t signedAmount)
{
    // The ceiling is the fixed limit, not the combatant's own maximum: 10 of 12 HP healed by 5
    // becomes 15. Damage stops at 0, so 5 HP hit for 7 becomes 0.
    return std::clamp<std::int64_t>(saturatingAdd(hp, signedAmount), 0, kMaxHp);
}

std::optional<std::int64_t> CombatantCardState::pressAmount(const QString& amountText)
{
    const std::optional<std::int64_t> amount = typedWholeNumber(amountText);
    if (!amount || *amount <= 0)
        return std::nullopt;
    return amount;
}

std::optional<std::int64_t> CombatantCardState::initiativeToStore(const QString& boxText, std::int64_t stored)
{
    const std::optional<std::int64_t> typed = typedWholeNumber(boxText);
    // Unreadable and unchanged text share one empty result, so a caller needs a single test to
    // know there is nothing to write.
    if (!typed || *typed == stored)
        return std::nullopt;
    return typed;
}

CombatantChanges CombatantCardState::editedChanges(const Combatant& stored, const CombatantEditTexts& texts)
{
    const QString name = texts.name.trimmed();
    CombatantChanges changes;
    changes.name = name.isEmpty() ? stored.name : name;
    changes.initiative = typedWholeNumber(texts.initiative).value_or(stored.initiative);
    changes.ac = typedWholeNumber(texts.ac).value_or(stored.ac);
    // Must be set before hp, which is capped by it. With 20 of 30 stored, lowering the maximum to
    // 12 and leaving the HP text blank gives min(20, 12) = 12.
    changes.maxHp = typedWholeNumber(texts.maxHp).value_or(stored.maxHp);
    // Both come from the one dialog, so a current value above the maximum is a slip.
    changes.hp = std::min(typedWholeNumber(texts.hp).value_or(stored.hp), *changes.maxHp);
    changes.isHidden = texts.hidden;
    return changes;
}

bool CombatantCardState::canPush(const Combatant& combatant)
{
    const bool source =
        combatant.sourceType == QLatin1String("character") || combatant.sourceType == QLatin1String("npc");
    // The presence test guards the dereference; a source id that is present but empty counts as
    // none.
    return source && combatant.sourceUuid && !combatant.sourceUuid->isEmpty();
}

QString CombatantCardState::sourceLabel(const QString& sourceType)
{
    if (sourceType == QLatin1String("npc"))
        return QStringLiteral("Lite NPC");
    if (sourceType == QLatin1String("character"))
        return QStringLiteral("Sheet");
    return QStringLiteral("Custom");
}

QString CombatantCardState::shownName(const QString& storedName)
{
    QString name = storedName;
    // Each character is replaced on its own, so a carriage return followed by a line feed shows as
    // two spaces.
    name.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // U+2028 is Unicode's line separator, which also breaks a line in Qt text; it lies outside
    // Latin-1, hence QChar.
    name.replace(QChar(0x2028), QLatin1Char(' '));
    return name;
}

QString CombatantCardState::acText(const Combatant& combatant)
{
    return QStringLiteral("AC ") + QString::number(combatant.ac);
}

QString CombatantCardState::hpText(const Combatant& combatant)
{
    return QStringLiteral("HP ") + QString::number(combatant.hp) + QStringLiteral(" / ") +
           QString::number(combatant.maxHp);
}

QString CombatantCardState::spokenDetails(const Combatant& combatant, bool current)
{
    QStringList parts;
    if (current)
        parts << QStringLiteral("Turn");
    if (combatant.isHidden)
        parts << QStringLiteral("Hidden");
    parts << sourceLabel(combatant.sourceType) << acText(combatant) << hpText(combatant);
    if (isDown(combatant)) {
        // Stored counts outside 0-3 are spoken as the nearest bound, without changing the record.
        const auto marks = [](std::int64_t count) {
            return QString::number(std::clamp<std::int64_t>(count, 0, 3));
        };
        parts << QStringLiteral("Death saves: ") + marks(combatant.deathSavesSuccess) +
                     QStringLiteral(" successes, ") + marks(combatant.deathSavesFail) +
                     QStringLiteral(" failures");
    }
    const QStringList names = conditions(combatant.conditions);
    if (!names.isEmpty())
        parts << QStringLiteral("Conditions: ") + names.join(QStringLiteral(", "));
    return parts.join(QStringLiteral(", "));
}

double CombatantCardState::hpShare(const Combatant& combatant)
{
    // Keeps a zero maximum out of the division and stops a negative one from turning negative HP
    // into a positive share.
    if (combatant.maxHp <= 0)
        return 0.0;
    // The upper bound matters because healing can pass the maximum: 15 of 12 HP still gives a full
    // bar.
    return std::clamp(double(combatant.hp) / double(combatant.maxHp), 0.0, 1.0);
}

void CombatantCardState::adjust(AppDatabase& db, const Encounter& encounter, const Combatant& combatant,
                                std::int64_t signedAmount, const QString& verb)
{
    const std::int64_t hp = adjustedHp(combatant.hp, signedAmount);
    CombatantChanges changes;
    changes.hp = hp;
    // The write precedes the log line, so a store that throws here leaves no line about a change
    // that did not happen.
    store::updateCombatant(db, combatant.id, changes);
    // The line names what was asked, not what the clamp left of it.
    const std::uint64_t asked =
        signedAmount < 0 ? std::uint64_t(0) - std::uint64_t(signedAmount) : std::uint64_t(signedAmount);
    // The amount is negated as unsigned because the lowest 64-bit value has no positive signed
    // counterpart. An amount of -7 is logged as 7 even when only 5 HP were left, while the HP in
    // the same line is the clamped result.
    store::logCombat(db, encounter.uuid,
                     combatLine::adjusted(encounter.round, combatant.name, verb,
                                          std::int64_t(std::min<std::uint64_t>(
                                              asked, std::numeric_limits<std::int64_t>::max())),
                                          hp, combatant.maxHp));
}

void CombatantCardState::toggleCondition(AppDatabase& db, const Combatant& combatant, const QString& name)
{
    CombatantChanges changes;
    changes.conditions = toggledConditions(combatant.conditions, name);
    store::updateCombatant(db, combatant.id, changes);
}

void CombatantCardState::addSuccess(AppDatabase& db, const Combatant& combatant)
{
    // At 3 the clamp gives 3 again and the press ends without a write. A stored count outside the
    // range is brought back into it: 5 becomes 3.
    const std::int64_t next =
        std::clamp<std::int64_t>(saturatingAdd(combatant.deathSavesSuccess, 1), 0, kMaxSaves);
    if (next == combatant.deathSavesSuccess)
        return;
    CombatantChanges changes;
    changes.deathSavesSuccess = next;
    store::updateCombatant(db, combatant.id, changes);
}

void CombatantCardState::addFailure(AppDatabase& db, const Combatant& combatant)
{
    // Failures are counted independently of successes; reaching 3 here changes neither the other
    // count nor HP.
    const std::int64_t next =
        std::clamp<std::int64_t>(saturatingAdd(combatant.deathSavesFail, 1), 0, kMaxSaves);
    if (next == combatant.deathSavesFail)
        return;
    CombatantChanges changes;
    changes.deathSavesFail = next;
    store::updateCombatant(db, combatant.id, changes);
}

void CombatantCardState::resetSaves(AppDatabase& db, const Combatant& combatant)
{
    if (combatant.deathSavesSuccess == 0 && combatant.deathSavesFail == 0)
        return;
    CombatantChanges changes;
    // Both counts go into one update, so neither is cleared without the other being part of the
    // same call.
    changes.deathSavesSuccess = 0;
    changes.deathSavesFail = 0;
    store::updateCombatant(db, combatant.id, changes);
}

void CombatantCardState::setInitiative(AppDatabase& db, const Combatant& combatant, std::int64_t initiative)
{
    // Writes even an unchanged value; initiativeToStore is where equal values are filtered out.
    CombatantChanges changes;
    changes.initiative = initiative;
    store::updateCombatant(db, combatant.id, changes);
}

void CombatantCardState::remove(AppDatabase& db, const Encounter& encounter, const Combatant& combatant)
{
    // Removal comes first because its result tells whether the turn moved and to whom. The removal
    // line is then logged before the turn line, so the log reads in the order of events.
    const std::optional<TurnPassed> passed = store::removeCombatant(db, combatant.id);
    store::logCombat(db, encounter.uuid, combatLine::removed(combatant.name));
    if (passed)
        store::logCombat(db, encounter.uuid, combatLine::turn(passed->round, passed->name));
}

} // namespace rurevuru
