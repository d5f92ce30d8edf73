#pragma once

#include "data/json/json_util.h"
#include "data/sheet/sheet_reading.h"
#include "rules/rules.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rurevuru {

class Clock;
class RandomSource;

struct SpellSlot
{
    int max = 0;
    int used = 0;
    bool operator==(const SpellSlot&) const = default;
};

// Spell level (1 to 9, ascending) to its slots.
using SpellSlots = std::map<int, SpellSlot>;

// A character sheet: fifteen sections with defaults, plus every other top-level key of
// the stored document carried through a load and a save unchanged and in place.
class SheetData
{
public:
    // The section keys in the order a document lists them.
    static const std::vector<std::string>& sectionKeys();
    // A fresh object holding the fifteen sections with their default values.
    static Json defaults();
    // The same, made once and shared: copying it is far cheaper than building it again.
    static const Json& defaultSections();

    SheetData();
    // The default sheet with `document` applied when it is an object.
    explicit SheetData(const Json& document);

    // Blank text and JSON other than an object give the default sheet; text that is not
    // JSON throws JsonParseError.
    static SheetData decode(const QString& text);

    void apply(const Json& document);
    Json toJson() const;
    QString encode() const; // two-space indentation

    // The section as an object; a section of any other kind is replaced by an empty
    // object first, so reading a broken section repairs it.
    Json& map(std::string_view sectionKey);
    Json& overview() { return map("overview"); }
    Json& abilities() { return map("abilities"); }
    Json& combat() { return map("combat"); }
    Json& notes() { return map("notes"); }
    Json& skillsSaves() { return map("skills_saves"); }
    Json& personality() { return map("personality"); }
    Json& features() { return map("features_equipment"); }
    Json& appearance() { return map("appearance"); }
    Json& story() { return map("story"); }
    Json& extra() { return map("extra"); }
    Json& spellcasting() { return map("spellcasting"); }
    Json& resources() { return map("resources"); }

    QString name() const;
    static QStringList stringList(const Json& value);

    JsonList changelog() const;
    void addChange(const QString& summary, const QString& details, const Clock& clock);

    // Derived values: computed from the document on every call.
    std::vector<ClassLevel> classLevels() const;
    int level() const;
    int proficiency() const;
    QString classLine() const;
    QString raceLine() const;
    // The same, from an overview section (an object) and its class levels.
    static std::vector<ClassLevel> classLevelsOf(const Json& overview);
    static int levelOf(const std::vector<ClassLevel>& classes);
    static QString classLineOf(const std::vector<ClassLevel>& classes);

    int abilityScore(const QString& ability) const;
    std::map<QString, int> abilityScores() const;
    int mod(const QString& ability) const;
    QStringList skillProficiencies() const;
    QStringList skillExpertise() const;
    QStringList saveProficiencies() const;
    int skillTotal(const SkillDef& skill) const;
    int saveTotal(const QString& ability) const;
    int initiative() const;
    int passivePerception() const;

    QString spellAbility() const;
    int spellDc() const;
    int spellAtk() const;
    QStringList knownSpells() const;
    QStringList knownCantrips() const;
    static QString spellLabel(const Json& entry);
    QStringList castSpellsToday() const;
    bool isSpellCastToday(const QString& label) const;
    SpellSlots activeSpellSlots() const;

    int hp() const;
    int maxHp() const;
    int tempHp() const;
    int ac() const;
    int speed() const;
    bool inspiration() const;
    QString hitDiceType() const;
    int hitDieSize() const;
    int hitDiceMax() const;
    int hitDiceUsed() const;
    int hitDiceLeft() const;
    JsonList resourceTrackers() const;

    JsonList weapons() const;
    JsonList images() const;
    QStringList languages() const;
    QString alliesText() const;
    QString treasureText() const;
    QString additionalFeaturesText() const;

    // Play actions. Those returning bool report whether they could apply; when they
    // could not, the sheet is unchanged and no changelog entry is added.
    int setHp(int value);
    int heal(int amount);
    void applyDamage(int amount);
    void adjustHpBy(int delta);
    bool spendHitDie(std::optional<int> amount, const Clock& clock);
    void shortRest(const Clock& clock);
    void longRest(const Clock& clock);
    void resetResources(const QString& kind);
    bool adjustResource(int index, int delta);
    bool adjustSpellSlot(int level, bool spend);
    bool toggleSpellCast(const QString& label);
    bool levelUp(bool average, const std::optional<QString>& className, RandomSource& random,
                 const Clock& clock);

    void inspiration(bool value);
    void weapons(const JsonList& rows);
    void setImages(const JsonList& entries);

    // Section key to value, always the fifteen sections in their fixed order.
    Json sections;
    // Every other top-level key, in the order first met.
    Json unknownKeys;

private:
    // The stored value of a section, whatever its kind.
    Json& slot(std::string_view sectionKey);
    // The section when it is an object, otherwise an empty object; never repairs.
    const Json& section(std::string_view sectionKey) const;
    int combatInt(std::string_view key, int fallback) const;
    void resetTracker(Json& tracker) const;
};

} // namespace rurevuru
