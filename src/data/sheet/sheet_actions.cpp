/*
 * Applies what happens in play to a sheet: damage, healing, rests, resource and spell slot use,
 * and level gain. The actions read current values through the sheet's getters, compute in 64 bits
 * where a sum could overflow, clamp, and write into the JSON sections. Writes go through accessors
 * such as combat(), which repair a broken section, or through slot() where the value may be an
 * array. Damage and healing end in setHp; rests, hit dice and level gains also add a changelog
 * entry.
 */
#include "data/sheet/sheet_data.h"

#include "platform/clock.h"
#include "platform/random_source.h"

namespace rurevuru {

using sheet::at;
using sheet::clampTo;
using sheet::readInt;
using sheet::readText;

namespace {

// Maps an index into the object elements of an array to the element's index in the array.
std::optional<std::size_t> indexOfObject(const Json& array, int objectIndex)
{
    int seen = 0;
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (!array[i].is_object())
            continue;
        if (seen == objectIndex)
            return i;
        ++seen;
    }
    return std::nullopt;
}

int floorHalf(int value)
{
    // Plain division rounds towards zero, so negatives take their own path: 5 gives 2, and -3
    // gives -((1 + 3) / 2) = -2. The 64-bit step keeps 1 - value from overflowing at the smallest
    // int.
    return value >= 0 ? value / 2 : -int((1 - std::int64_t{value}) / 2);
}

} // namespace

int SheetData::setHp(int value)
{
    const int stored = std::clamp(value, 0, 9999);
    combat()["hp"] = stored;
    return stored;
}

int SheetData::heal(int amount)
{
    return setHp(clampTo(std::int64_t{hp()} + amount, 0, maxHp()));
}

void SheetData::applyDamage(int amount)
{
    if (amount <= 0)
        return;
    // Temporary hit points absorb damage first. With 5 temporary and 8 damage, 3 go on to hp; with
    // 10 temporary, 2 are left and the method ends before hp and the death counters are touched.
    std::int64_t remaining = amount;
    const int temporary = tempHp();
    if (temporary > 0) {
        if (temporary >= remaining) {
            combat()["temp_hp"] = temporary - amount;
            return;
        }
        combat()["temp_hp"] = 0;
        remaining -= temporary;
    }
    setHp(clampTo(std::int64_t{hp()} - remaining, 0, 9999));
    if (hp() > 0) {
        Json& combatSection = combat();
        combatSection["death_success"] = 0;
        combatSection["death_fail"] = 0;
    }
}

void SheetData::adjustHpBy(int delta)
{
    // Negating the smallest int would overflow, so it becomes the largest int instead.
    if (delta < 0)
        applyDamage(delta == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -delta);
    else if (delta > 0)
        heal(delta);
}

bool SheetData::spendHitDie(std::optional<int> amount, const Clock& clock)
{
    if (hitDiceLeft() == 0)
        return false;
    combat()["hit_dice_used"] = sheet::saturate(std::int64_t{hitDiceUsed()} + 1);
    // With no amount given, the die counts as half its size plus one, plus the "con" modifier: a
    // d8 with a modifier of 2 recovers 4 + 1 + 2 = 7. The changelog names this figure even when
    // heal stops at the maximum.
    const int recovered =
        amount.value_or(sheet::saturate(std::int64_t{hitDieSize()} / 2 + 1 + mod(QStringLiteral("con"))));
    heal(recovered);
    addChange(QStringLiteral("Hit die"), QStringLiteral("Spent 1 hit die, recovered %1 HP").arg(recovered),
              clock);
    return true;
}

void SheetData::resetTracker(Json& tracker) const
{
    // A tracker counts either what is left (current) or what is spent (used). The first goes back
    // to max, or stays as it is when max is null; the second goes to 0.
    if (tracker.contains("current")) {
        const Json& max = at(tracker, "max");
        if (!max.is_null())
            tracker["current"] = Json(max);
    } else {
        tracker["used"] = 0;
    }
}

void SheetData::resetResources(const QString& kind)
{
    // An array is walked as it stands, since resources() would replace it with an empty object.
    Json& stored = slot("resources");
    Json& trackers = stored.is_array() ? stored : resources();
    for (auto& [key, tracker] : trackers.items()) {
        if (tracker.is_object() && readText(at(tracker, "reset")) == kind)
            resetTracker(tracker);
    }
}

void SheetData::shortRest(const Clock& clock)
{
    resetResources(QStringLiteral("short"));
    addChange(QStringLiteral("Short rest"), QStringLiteral("Recovered 0 HP"), clock);
}

void SheetData::longRest(const Clock& clock)
{
    setHp(maxHp());
    {
        Json& combatSection = combat();
        combatSection["temp_hp"] = 0;
        combatSection["death_success"] = 0;
        combatSection["death_fail"] = 0;
    }
    // Half of the spent dice, rounded up, come back.
    combat()["hit_dice_used"] = floorHalf(hitDiceUsed());

    Json& spellcastingSection = spellcasting();
    // Slot use is stored in one of two layouts, the same two that adjustSpellSlot writes: a count
    // per level in slots_used, or a used field inside each level's object in slots. Both are
    // cleared.
    if (auto slotsUsed = spellcastingSection.find("slots_used");
        slotsUsed != spellcastingSection.end() && slotsUsed->is_object()) {
        for (auto& [level, count] : slotsUsed->items())
            count = 0;
    }
    if (auto slotTable = spellcastingSection.find("slots");
        slotTable != spellcastingSection.end() && slotTable->is_object()) {
        for (auto& [level, value] : slotTable->items()) {
            if (value.is_object())
                value["used"] = 0;
        }
    }
    spellcastingSection["cast_spells"] = Json::array();

    resetResources(QStringLiteral("long"));
    resetResources(QStringLiteral("short"));
    addChange(QStringLiteral("Long rest"), QStringLiteral("HP, slots, and resources restored"), clock);
}

bool SheetData::adjustResource(int index, int delta)
{
    JsonList trackers = resourceTrackers();
    if (index < 0 || std::size_t(index) >= trackers.size())
        return false;
    // Changes a copy, which is written back once its place is found. A positive delta gives uses
    // back, so it raises current but lowers used: with max 3 and used 1, a delta of -1 makes used
    // 2.
    Json tracker = trackers[std::size_t(index)];
    const int max = readInt(at(tracker, "max"), 0);
    if (tracker.contains("current"))
        tracker["current"] = clampTo(std::int64_t{readInt(at(tracker, "current"), 0)} + delta, 0, max);
    else
        tracker["used"] = clampTo(std::int64_t{readInt(at(tracker, "used"), 0)} - delta, 0, max);

    Json& stored = slot("resources");
    if (stored.is_array()) {
        // The index counts trackers only, so entries that are not objects are skipped.
        const auto position = indexOfObject(stored, index);
        if (!position)
            return false;
        stored[*position] = std::move(tracker);
        return true;
    }
    if (stored.is_object()) {
        const QString name = readText(at(tracker, "name"), QString::number(index));
        tracker["name"] = name.toStdString();
        stored[name.toStdString()] = std::move(tracker);
        return true;
    }
    return false;
}

bool SheetData::adjustSpellSlot(int level, bool spend)
{
    // Checked before the section is repaired, so a sheet without slots stays exactly as it was.
    if (!at(section("spellcasting"), "slots").is_object())
        return false;
    const std::string key = std::to_string(level);
    const int step = spend ? 1 : -1;
    Json& spellcastingSection = spellcasting();
    const Json value =
        spellcastingSection["slots"].contains(key) ? spellcastingSection["slots"][key] : Json();
    if (value.is_object()) {
        const int max = readInt(at(value, "max"), 0);
        const int used = readInt(at(value, "used"), 0);
        // Hitting the limit does not count as failure: spending with 4 of 4 used leaves 4 and
        // still returns true.
        spellcastingSection["slots"][key]["used"] = clampTo(std::int64_t{used} + step, 0, max);
        return true;
    }
    if (!at(spellcastingSection, "slots_used").is_object())
        spellcastingSection["slots_used"] = Json::object();
    // Here the level's entry is the maximum itself, and the spent count lives in slots_used under
    // the same key.
    const int max = readInt(value, 0);
    Json& slotsUsed = spellcastingSection["slots_used"];
    const int used = readInt(at(slotsUsed, key), 0);
    slotsUsed[key] = clampTo(std::int64_t{used} + step, 0, max);
    return true;
}

bool SheetData::toggleSpellCast(const QString& label)
{
    const QString wanted = label.trimmed();
    if (wanted.isEmpty())
        return false;
    QStringList cast = castSpellsToday();
    const auto found = std::find_if(cast.begin(), cast.end(), [&](const QString& entry) {
        return entry.compare(wanted, Qt::CaseInsensitive) == 0;
    });
    // Matching ignores case, so "Shield" removes a stored "shield"; the whole list is then written
    // back as text.
    if (found != cast.end())
        cast.erase(found);
    else
        cast.append(wanted);
    Json stored = Json::array();
    for (const QString& entry : cast)
        stored.push_back(entry.toStdString());
    spellcasting()["cast_spells"] = std::move(stored);
    return true;
}

bool SheetData::levelUp(bool average, const std::optional<QString>& className, RandomSource& random,
                        const Clock& clock)
{
    std::vector<ClassLevel> classes = classLevels();
    const bool named = className && !className->isEmpty();
    if (named) {
        const auto found = std::find_if(classes.begin(), classes.end(), [&](const ClassLevel& entry) {
            return entry.name.compare(*className, Qt::CaseInsensitive) == 0;
        });
        if (found != classes.end())
            found->level = sheet::saturate(std::int64_t{found->level} + 1);
        else
            classes.push_back({*className, 1});
    } else {
        // No entry can take the level and no hit die is known: leave the sheet as it is.
        if (classes.empty())
            return false;
        classes.front().level = sheet::saturate(std::int64_t{classes.front().level} + 1);
    }

    Json stored = Json::array();
    for (const ClassLevel& entry : classes)
        stored.push_back(Json{{"name", entry.name.toStdString()}, {"level", entry.level}});
    // Stored before level() is called below, as that getter computes from the document and must
    // see the new level.
    overview()["classes"] = std::move(stored);

    const ClassDef* def = classByName(classes.back().name);
    const int hitDie = (def ? *def : classDefs().front()).hitDie;
    const int con = abilityScore(QStringLiteral("con"));
    const int gain = average ? averageHpGain(hitDie, con) : rollHpGain(hitDie, con, random);

    // Both values rise by the same gain, so damage already taken stays: 22 of 30 with a gain of 7
    // becomes 29 of 37.
    const int newMax = sheet::saturate(std::int64_t{maxHp()} + gain);
    const int newHp = sheet::saturate(std::int64_t{hp()} + gain);
    Json& combatSection = combat();
    combatSection["max_hp"] = newMax;
    combatSection["hp"] = newHp;
    const int newLevel = level();
    combatSection["hit_dice"] = QStringLiteral("%1d%2").arg(newLevel).arg(hitDie).toStdString();

    // The two-argument arg() fills both places in one pass, so a class name that contains "%2" is
    // kept as written.
    const QString details =
        named ? QStringLiteral("Added %1, gained %2 HP").arg(*className, QString::number(gain))
              : QStringLiteral("Gained %1 HP").arg(gain);
    addChange(QStringLiteral("Level up to %1").arg(newLevel), details, clock);
    return true;
}

void SheetData::inspiration(bool value)
{
    combat()["inspiration"] = value;
}

void SheetData::weapons(const JsonList& rows)
{
    // Set through slot(), because map() would replace a list with an empty object.
    slot("weapons") = Json(rows);
}

void SheetData::setImages(const JsonList& entries)
{
    // Images are kept among the unknown keys, so toJson writes them as a top-level key of the
    // document.
    unknownKeys["images"] = Json(entries);
}

} // namespace rurevuru
