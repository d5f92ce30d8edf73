/*
 * Computes what a sheet shows or plays with from its stored JSON: levels, bonuses, spell slots,
 * hit dice, trackers and text lines. Nothing is cached: each getter reads the sections again, so
 * an edit shows on the next call. Most totals start from classLevels(), which level() sums and the
 * skill, save and spell numbers then use. Stored values may be missing, of another type or in an
 * alternative layout, so reads go through the sheet:: helpers with a fallback, and sums are made
 * in 64 bits before being brought back to int. Data outside the known sections is looked up in
 * unknownKeys.
 */
#include "data/sheet/sheet_data.h"

#include <QRegularExpression>
#include <algorithm>

namespace rurevuru {

using sheet::at;
using sheet::readInt;
using sheet::readText;

namespace {

// Trims so that callers testing isEmpty() treat a value of spaces alone as blank.
QString trimmedText(const Json& value)
{
    return readText(value).trimmed();
}

// Anything but an array gives an empty list. Entries without a label are dropped, while order and
// duplicates are kept.
QStringList labelsOf(const Json& entries)
{
    QStringList labels;
    if (!entries.is_array())
        return labels;
    for (const Json& entry : entries) {
        const QString label = SheetData::spellLabel(entry);
        if (!label.isEmpty())
            labels.append(label);
    }
    return labels;
}

} // namespace

std::vector<ClassLevel> SheetData::classLevels() const
{
    return classLevelsOf(section("overview"));
}

// Takes the overview as an argument so that SheetGlance can use the same rules without a whole
// sheet. A "classes" array decides alone, even when empty: the result is then an empty list, and
// the single "class" and "level" pair is read only when "classes" is no array.
std::vector<ClassLevel> SheetData::classLevelsOf(const Json& overview)
{
    const Json& classes = at(overview, "classes");
    std::vector<ClassLevel> levels;
    if (classes.is_array()) {
        for (const Json& entry : classes) {
            if (!entry.is_object())
                continue;
            levels.push_back(
                {readText(at(entry, "name"), QStringLiteral("Fighter")), readInt(at(entry, "level"), 1)});
        }
        return levels;
    }
    levels.push_back(
        {readText(at(overview, "class"), QStringLiteral("Fighter")), readInt(at(overview, "level"), 1)});
    return levels;
}

int SheetData::level() const
{
    return levelOf(classLevels());
}

// A sum of 0, which an empty list also gives, counts as level 1. Fighter 3 with Wizard 2 gives 5.
int SheetData::levelOf(const std::vector<ClassLevel>& classes)
{
    std::int64_t sum = 0;
    for (const ClassLevel& entry : classes)
        sum += entry.level;
    return sum == 0 ? 1 : sheet::saturate(sum);
}

int SheetData::proficiency() const
{
    return proficiencyBonus(level());
}

QString SheetData::classLine() const
{
    return classLineOf(classLevels());
}

// Fighter 3 with Wizard 2 reads "Fighter 3 / Wizard 2"; an empty list gives an empty string.
QString SheetData::classLineOf(const std::vector<ClassLevel>& classes)
{
    QStringList parts;
    for (const ClassLevel& entry : classes)
        parts.append(entry.name + QLatin1Char(' ') + QString::number(entry.level));
    return parts.join(QStringLiteral(" / "));
}

// Race "Elf", subrace "High", background "Sage" and Wizard 3 read "Elf (High) Wizard 3 - Sage".
// Without a race only the class line is returned, and subrace and background are left out.
QString SheetData::raceLine() const
{
    const Json& overview = section("overview");
    const QString race = trimmedText(at(overview, "race"));
    const QString subrace = trimmedText(at(overview, "subrace"));
    const QString background = trimmedText(at(overview, "background"));
    if (race.isEmpty())
        return classLine();
    QString line = race;
    if (!subrace.isEmpty())
        line += QStringLiteral(" (") + subrace + QLatin1Char(')');
    line += QLatin1Char(' ') + classLine();
    if (!background.isEmpty())
        line += QStringLiteral(" - ") + background;
    return line;
}

int SheetData::abilityScore(const QString& ability) const
{
    return readInt(at(section("abilities"), sheet::keyOf(ability)), 10);
}

// The map orders its entries by key text, so iterating it does not follow the order of
// abilityKeys.
std::map<QString, int> SheetData::abilityScores() const
{
    std::map<QString, int> scores;
    for (const QString& key : abilityKeys)
        scores[key] = abilityScore(key);
    return scores;
}

int SheetData::mod(const QString& ability) const
{
    return abilityModifier(abilityScore(ability));
}

QStringList SheetData::skillProficiencies() const
{
    return stringList(at(section("skills_saves"), "proficiencies"));
}

QStringList SheetData::skillExpertise() const
{
    return stringList(at(section("skills_saves"), "expertise"));
}

QStringList SheetData::saveProficiencies() const
{
    return stringList(at(section("skills_saves"), "saves"));
}

// Proficiency and expertise are looked up separately by the skill's exact key, and skillBonus
// decides how the two flags combine.
int SheetData::skillTotal(const SkillDef& skill) const
{
    return skillBonus(abilityScore(skill.ability), skillProficiencies().contains(skill.key),
                      skillExpertise().contains(skill.key), level());
}

// The fixed false is the expertise flag: the sheet stores expertise for skills only.
int SheetData::saveTotal(const QString& ability) const
{
    return skillBonus(abilityScore(ability), saveProficiencies().contains(ability), false, level());
}

// The stored "initiative" is a bonus on top of the Dexterity modifier, not the total: a modifier
// of 2 and a stored 1 give 3.
int SheetData::initiative() const
{
    return sheet::saturate(std::int64_t{mod(QStringLiteral("dex"))} + combatInt("initiative", 0));
}

// skillDefs() must keep an entry keyed "perception", because the search result is dereferenced
// directly.
int SheetData::passivePerception() const
{
    const auto& skills = skillDefs();
    const auto perception = std::find_if(
        skills.begin(), skills.end(), [](const SkillDef& s) { return s.key == QLatin1String("perception"); });
    return sheet::saturate(10 + std::int64_t{skillTotal(*perception)});
}

// Returned as stored, without normalising; spellDc() and spellAtk() trim and lowercase it
// themselves before looking up the score.
QString SheetData::spellAbility() const
{
    return readText(at(section("spellcasting"), "ability"), QStringLiteral("int"));
}

int SheetData::spellDc() const
{
    return spellSaveDc(abilityScore(spellAbility().trimmed().toLower()), level());
}

int SheetData::spellAtk() const
{
    return spellAttack(abilityScore(spellAbility().trimmed().toLower()), level());
}

// An entry may be plain text, which is its own label, or an object. Name "Fireball" with level 3
// gives "Fireball 3", while "Light" with level 0 or no level stays "Light". An object without a
// name gives an empty label, which labelsOf() drops.
QString SheetData::spellLabel(const Json& entry)
{
    if (!entry.is_object())
        return trimmedText(entry);
    const QString name = trimmedText(at(entry, "name"));
    if (name.isEmpty())
        return {};
    const Json& level = at(entry, "level");
    if (!level.is_null()) {
        const QString levelText = json::textOf(level);
        if (!levelText.trimmed().isEmpty() && levelText != QLatin1String("0"))
            return name + QLatin1Char(' ') + levelText;
    }
    return name;
}

QStringList SheetData::knownSpells() const
{
    return labelsOf(at(section("spellcasting"), "spells"));
}

QStringList SheetData::knownCantrips() const
{
    return labelsOf(at(section("spellcasting"), "cantrips"));
}

QStringList SheetData::castSpellsToday() const
{
    QStringList labels;
    const Json& cast = at(section("spellcasting"), "cast_spells");
    if (!cast.is_array())
        return labels;
    for (const Json& element : cast) {
        const QString label = json::textOf(element).trimmed();
        if (!label.isEmpty())
            labels.append(label);
    }
    return labels;
}

// Compares whole labels, ignoring case and outer spaces, so a spell recorded as "Fireball 3" is
// not found by "Fireball". Pass the text that spellLabel() produces.
bool SheetData::isSpellCastToday(const QString& label) const
{
    return castSpellsToday().contains(label.trimmed(), Qt::CaseInsensitive);
}

// Reads two layouts, chosen level by level: an object holding "max" and "used", or a bare maximum
// whose used count stands in "slots_used". With slots {"3": 2} and slots_used {"3": 5}, level 3
// comes out as max 2, used 2. Levels without a positive maximum are absent from the result.
SpellSlots SheetData::activeSpellSlots() const
{
    SpellSlots result;
    const Json& spellcasting = section("spellcasting");
    const Json& slotTable = at(spellcasting, "slots");
    if (!slotTable.is_object())
        return result;
    const Json& usedOlder = at(spellcasting, "slots_used");
    for (int level = 1; level <= 9; ++level) {
        const std::string key = std::to_string(level);
        const Json& value = at(slotTable, key);
        SpellSlot slot;
        if (value.is_object()) {
            slot.max = readInt(at(value, "max"), 0);
            slot.used = readInt(at(value, "used"), 0);
        } else if (!value.is_null()) {
            slot.max = readInt(value, 0);
            slot.used = usedOlder.is_object() ? readInt(at(usedOlder, key), 0) : 0;
        }
        // Must come before the clamp, since std::clamp is undefined when its upper bound is below
        // its lower one.
        if (slot.max <= 0)
            continue;
        slot.used = std::clamp(slot.used, 0, slot.max);
        result[level] = slot;
    }
    return result;
}

int SheetData::combatInt(std::string_view key, int fallback) const
{
    return readInt(at(section("combat"), key), fallback);
}

int SheetData::hp() const
{
    return combatInt("hp", 0);
}
int SheetData::maxHp() const
{
    return combatInt("max_hp", 0);
}
int SheetData::tempHp() const
{
    return combatInt("temp_hp", 0);
}
int SheetData::ac() const
{
    return combatInt("ac", 10);
}
int SheetData::speed() const
{
    return combatInt("speed", 30);
}

// Only a JSON true counts; a stored 1 or "true" reads as false.
bool SheetData::inspiration() const
{
    const Json& value = at(section("combat"), "inspiration");
    return value.is_boolean() && value.get<bool>();
}

QString SheetData::hitDiceType() const
{
    return readText(at(section("combat"), "hit_dice"), QStringLiteral("1d8"));
}

// Takes the digits after the first "d" that has some, so "2d10" gives 10. Text without such a part
// gives 8, matching the "1d8" fallback of hitDiceType().
int SheetData::hitDieSize() const
{
    static const QRegularExpression die(QStringLiteral("d([0-9]+)"));
    const QRegularExpressionMatch match = die.match(hitDiceType());
    if (!match.hasMatch())
        return 8;
    bool ok = false;
    const qlonglong size = match.captured(1).toLongLong(&ok);
    // Only digits were captured, so a failed conversion means the number is too long.
    return ok ? sheet::saturate(size) : std::numeric_limits<int>::max();
}

// A positive stored "hit_dice_max" overrides the usual count of one die per character level.
int SheetData::hitDiceMax() const
{
    const int stored = combatInt("hit_dice_max", 0);
    return stored > 0 ? stored : level();
}

int SheetData::hitDiceUsed() const
{
    return combatInt("hit_dice_used", 0);
}

// Using more dice than the maximum leaves 0, not a negative count: 5 dice with 7 used give 0.
int SheetData::hitDiceLeft() const
{
    return sheet::clampTo(std::int64_t{hitDiceMax()} - hitDiceUsed(), 0, 999);
}

// Trackers may be stored as an array of objects or as an object keyed by tracker name. The second
// form is flattened, so {"rage": {"max": 3}} becomes {"name": "rage", "max": 3}. Members that are
// not objects are skipped.
JsonList SheetData::resourceTrackers() const
{
    const Json& resources = at(sections, "resources");
    if (resources.is_array())
        return sheet::objectList(resources);
    JsonList trackers;
    if (!resources.is_object())
        return trackers;
    for (const auto& [key, value] : resources.items()) {
        if (!value.is_object())
            continue;
        // The key is set first and the inner fields are copied over it, so a tracker's own "name"
        // wins.
        Json tracker = Json{{"name", key}};
        for (const auto& [innerKey, innerValue] : value.items())
            tracker[innerKey] = innerValue;
        trackers.push_back(std::move(tracker));
    }
    return trackers;
}

JsonList SheetData::weapons() const
{
    return sheet::objectList(at(sections, "weapons"));
}

JsonList SheetData::images() const
{
    return sheet::objectList(at(unknownKeys, "images"));
}

// Accepts an array or one string split at commas, semicolons and line breaks; "Common, Elvish;"
// gives "Common" and "Elvish". Blank pieces are dropped in both forms.
QStringList SheetData::languages() const
{
    const Json& value = at(unknownKeys, "languages");
    QStringList names;
    if (value.is_array()) {
        for (const Json& element : value) {
            const QString name = json::textOf(element).trimmed();
            if (!name.isEmpty())
                names.append(name);
        }
    } else if (value.is_string()) {
        static const QRegularExpression separators(QStringLiteral("[,;\\n]"));
        for (const QString& piece : json::textOf(value).split(separators)) {
            if (!piece.trimmed().isEmpty())
                names.append(piece.trimmed());
        }
    }
    return names;
}

// The first source with text that is not blank wins and the sources are never joined, so a filled
// appearance description hides both stored "allies" values. The loop holds pointers to avoid
// copying JSON.
QString SheetData::alliesText() const
{
    for (const Json* source : {&at(section("appearance"), "description"), &at(unknownKeys, "allies"),
                               &at(at(unknownKeys, "_php"), "allies")}) {
        const QString text = trimmedText(*source);
        if (!text.isEmpty())
            return text;
    }
    return {};
}

QString SheetData::treasureText() const
{
    for (const Json* source : {&at(unknownKeys, "treasure"), &at(at(unknownKeys, "_php"), "treasure")}) {
        const QString text = trimmedText(*source);
        if (!text.isEmpty())
            return text;
    }
    return {};
}

// The sheet's own "extra" text comes before the value kept under "_php", which shows only while
// that text is blank.
QString SheetData::additionalFeaturesText() const
{
    for (const Json* source :
         {&at(section("extra"), "text"), &at(at(unknownKeys, "_php"), "additional_features")}) {
        const QString text = trimmedText(*source);
        if (!text.isEmpty())
            return text;
    }
    return {};
}

} // namespace rurevuru
