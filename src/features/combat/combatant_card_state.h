#pragma once

#include "data/store/combatant_changes.h"
#include "data/store/models.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace rurevuru {

class AppDatabase;

// What the texts of the "Edit combatant" dialog hold when it closes with "Save".
struct CombatantEditTexts
{
    QString name;
    QString initiative;
    QString ac;
    QString hp;
    QString maxHp;
    bool hidden = false;
};

// The rules behind one roster card: what it shows of a combatant and the writes its
// buttons make. The writes throw on a failing store and write the log lines of the fight;
// the card runs them guarded.
class CombatantCardState
{
public:
    // The verbs of the damage and healing lines.
    static const QString took;
    static const QString healed;

    // The fifteen conditions offered, in the order the panel shows them.
    static const QStringList& combatConditionNames();

    // The stored conditions text as names, in stored order: a JSON list gives its elements
    // (anything but text by its text form); any other text reads as no conditions.
    static QStringList conditions(const QString& storedText);
    // The list with the name's first occurrence removed, or with it appended when absent,
    // as JSON text. A text that is not a list is replaced.
    static QString toggledConditions(const QString& storedText, const QString& name);

    // HP moved by the signed amount, saturating on the way and kept within 0-9999.
    static std::int64_t adjustedHp(std::int64_t hp, std::int64_t signedAmount);
    // The amount a "Dmg" or "Heal" press acts on: the typed whole number when above 0.
    // Empty text, 0 and anything that does not read (or does not fit) give nothing.
    static std::optional<std::int64_t> pressAmount(const QString& amountText);
    // The initiative to store from the box's text, or nothing when the text does not read
    // (blank, a lone "-", too large) or is the stored value: the box then shows it again.
    static std::optional<std::int64_t> initiativeToStore(const QString& boxText, std::int64_t stored);
    // The changes of a saved dialog: the trimmed name or the stored one when blank, each
    // number as typed (spaces and a sign allowed) or the stored one when it does not read.
    static CombatantChanges editedChanges(const Combatant& stored, const CombatantEditTexts& texts);

    static bool isDown(const Combatant& combatant) { return combatant.hp < 1; }
    // Only a combatant that came from a sheet or an NPC card has somewhere to push to.
    static bool canPush(const Combatant& combatant);
    static QString sourceLabel(const QString& sourceType);
    // The name on one line: a stored line break shows as a space.
    static QString shownName(const QString& storedName);
    static QString acText(const Combatant& combatant);
    static QString hpText(const Combatant& combatant);
    // What the card paints besides the name and its controls, as a screen reader says it:
    // the turn and hidden marks, the source, AC and HP, the death saves while down and the
    // conditions.
    static QString spokenDetails(const Combatant& combatant, bool current);
    // The HP bar's share, 0-1; 0 when max HP is 0 or less.
    static double hpShare(const Combatant& combatant);

    // Stores HP + amount (clamped) and logs what was asked.
    static void adjust(AppDatabase& db, const Encounter& encounter, const Combatant& combatant,
                       std::int64_t signedAmount, const QString& verb);
    static void toggleCondition(AppDatabase& db, const Combatant& combatant, const QString& name);
    // Death saves stay within 0-3; a press that changes nothing writes nothing.
    static void addSuccess(AppDatabase& db, const Combatant& combatant);
    static void addFailure(AppDatabase& db, const Combatant& combatant);
    static void resetSaves(AppDatabase& db, const Combatant& combatant);
    // A new initiative re-sorts the roster; the store keeps the turn with whoever has it.
    static void setInitiative(AppDatabase& db, const Combatant& combatant, std::int64_t initiative);
    // Logs the removal and, when the combatant had the turn, whom it passed to.
    static void remove(AppDatabase& db, const Encounter& encounter, const Combatant& combatant);
};

} // namespace rurevuru
