/*
 * Keeps the creator's form mostly as typed text and turns it into a new sheet at the end. Changes
 * to class, race, subrace, level and scores pass through methods that call syncCombatDefaults,
 * which writes derived values over the combat fields, while the other fields are plain public
 * members. Forward moves go through goTo, which checks the step being left; beginFinish checks the
 * whole form again and marks it as saving. finishedSheet then builds the sheet without checks of
 * its own, so beginFinish has to succeed first. Text that is no number is written as a default.
 */
#include "features/characters/creator/character_creator_screen_state.h"

#include "platform/random_source.h"
#include "ui/number_field_check.h"

#include <algorithm>

namespace rurevuru {

// afterEdit recognises this message by comparing its text, so no other error may use the same
// wording.
const QString CharacterCreatorScreenState::kNumberPastSheet =
    QStringLiteral("A number on this step is too large or too small.");

namespace {

// A missing value and a blank one both come out empty, so the constructor needs a single isEmpty
// test for either.
QString trimmedOrNone(const std::optional<QString>& value)
{
    return value ? value->trimmed() : QString();
}

std::string text(const QString& value)
{
    return value.toStdString();
}

Json listOf(const QStringList& values)
{
    Json list = Json::array();
    for (const QString& value : values)
        list.push_back(text(value));
    return list;
}

// The fallback covers blank text, words and numbers past 64 bits. A number that parses is returned
// as it is, so callers that need a range clamp it themselves.
std::int64_t numberOr(const QString& typed, std::int64_t fallback)
{
    return parseCreatorNumber(typed).value_or(fallback);
}

} // namespace

// The position in this list is the step number: holdsNumberPastSheet relies on Combat being 2 and
// Details being 5, and goTo treats 0 as Basics. A new or moved step needs those indexes and
// kStepCount changed with it.
const std::array<CreatorStep, 6>& creatorSteps()
{
    static const std::array<CreatorStep, 6> steps = {{
        {QStringLiteral("Basics"), QStringLiteral("Name, race, class, and background")},
        {QStringLiteral("Abilities"), QStringLiteral("Assign your six ability scores")},
        {QStringLiteral("Combat"), QStringLiteral("HP, AC, speed, and progression")},
        {QStringLiteral("Skills"), QStringLiteral("Saving throws and skill proficiencies")},
        {QStringLiteral("Personality"), QStringLiteral("Ideals, bonds, flaws, accent, and languages")},
        {QStringLiteral("Details"), QStringLiteral("Gear, appearance, story, and spells")},
    }};
    return steps;
}

// The keys are what the source field holds. The catalog filters test for "both" and "homebrew" by
// name, and any other key, such as "srd", selects the entries that are not homebrew.
const std::array<CreatorSource, 3>& sourceOptions()
{
    static const std::array<CreatorSource, 3> sources = {{
        {QStringLiteral("srd"), QStringLiteral("5th Edition")},
        {QStringLiteral("homebrew"), QStringLiteral("Homebrew")},
        {QStringLiteral("both"), QStringLiteral("Both")},
    }};
    return sources;
}

const QStringList& nameSuggestions()
{
    static const QStringList names = {"Elara Moonwhisper",  "Thorn Ironfist",   "Seraphine Vale",
                                      "Gundren Rockseeker", "Kael Stormborn",   "Mira Brightwater",
                                      "Dorian Ashwood",     "Brynn Shadowcloak"};
    return names;
}

const QStringList& alignmentOptions()
{
    static const QStringList alignments = {"Lawful Good",    "Neutral Good", "Chaotic Good",
                                           "Lawful Neutral", "True Neutral", "Chaotic Neutral",
                                           "Lawful Evil",    "Neutral Evil", "Chaotic Evil"};
    return alignments;
}

const QStringList& idealOptions()
{
    static const QStringList ideals = {"Charity", "Freedom", "Honor", "Knowledge", "Power"};
    return ideals;
}

const QStringList& bondOptions()
{
    static const QStringList bonds = {"Family", "Mentor", "Homeland", "Order"};
    return bonds;
}

const QStringList& flawOptions()
{
    static const QStringList flaws = {"Arrogance", "Greed", "Fear", "Pride"};
    return flaws;
}

const QStringList& languageOptions()
{
    static const QStringList languages = {"Common",   "Dwarvish",   "Elvish",   "Giant",
                                          "Gnomish",  "Goblin",     "Halfling", "Orc",
                                          "Abyssal",  "Celestial",  "Draconic", "Deep Speech",
                                          "Infernal", "Primordial", "Sylvan",   "Undercommon"};
    return languages;
}

// Each key serves twice, as the index into currency and as the key written to the sheet. The
// constructor fills currency from this list, which is why later code can use at() without a lookup
// test.
const QStringList& coinKeys()
{
    static const QStringList coins = {"cp", "sp", "ep", "gp", "pp"};
    return coins;
}

std::optional<std::int64_t> parseCreatorNumber(const QString& text)
{
    bool ok = false;
    // The fixed base 10 keeps leading zeros harmless: "010" is ten, not octal eight. Trailing
    // letters, as in "12ft", make the whole text fail.
    const qlonglong value = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return std::int64_t(value);
}

// Only stores the starting picks. The combat values that follow from them are worked out later, in
// afterFirstFrame.
CharacterCreatorScreenState::CharacterCreatorScreenState(const CharacterCreatorOptions& options)
    : m_options(options)
{
    for (const QString& key : abilityKeys) {
        // The number and its field text are seeded together because they can differ later, while a
        // score is being typed.
        scores[key] = 10;
        scoreCtrls[key] = QStringLiteral("10");
    }
    for (const QString& coin : coinKeys())
        currency[coin] = QStringLiteral("0");

    const QString initialClass = trimmedOrNone(options.initialClass);
    const QString initialBackground = trimmedOrNone(options.initialBackground);
    const QString initialRace = trimmedOrNone(options.initialRace);
    if (!initialClass.isEmpty())
        className = initialClass;
    if (!initialBackground.isEmpty())
        background = initialBackground;
    if (!initialRace.isEmpty()) {
        race = initialRace;
        const RaceDef* def = raceByName(initialRace);
        // The first subrace is picked so that a race with subraces never starts without one. An
        // unknown race or one without subraces leaves it empty.
        subrace = def && !def->subraces.empty() ? def->subraces.front().name : QString();
    }
    // A prefilled background does not count, since syncCombatDefaults reads only class, race,
    // subrace, level and scores.
    m_prefilledClassOrRace = className.has_value() || race.has_value();
}

QString CharacterCreatorScreenState::nameLabel() const
{
    return asNpc() ? QStringLiteral("NPC name") : QStringLiteral("Character name");
}

QString CharacterCreatorScreenState::playerLabel() const
{
    return asNpc() ? QStringLiteral("DM / controller") : QStringLiteral("Player name");
}

QString CharacterCreatorScreenState::createLabel() const
{
    return asNpc() ? QStringLiteral("Create NPC") : QStringLiteral("Create character");
}

// A player name already entered wins over the username.
void CharacterCreatorScreenState::afterFirstFrame(const std::optional<QString>& username)
{
    if (player.isEmpty() && username)
        player = *username;
    if (m_prefilledClassOrRace)
        syncCombatDefaults();
}

// Backward moves skip both checks, so the user can go back from a step that still has a mistake in
// it. Only the step being left is checked: a jump from 1 to 5 does not look at step 2, which
// beginFinish catches later.
bool CharacterCreatorScreenState::goTo(int target)
{
    if (target > step && step == 0 && !validateBasics())
        return false;
    // A number the sheet cannot hold is said at its field; moving on would leave it there
    // for Create to trip over later.
    if (target > step && holdsNumberPastSheet(step)) {
        error = kNumberPastSheet;
        return false;
    }
    // Past the checks, a message from an earlier attempt no longer applies.
    error.reset();
    // Class, race or level may have changed on the first step, so the derived values are worked
    // out again. This also replaces combat values typed by hand before going back to Basics.
    if (step == 0 && target > 0)
        syncCombatDefaults();
    // A target outside the steps lands on the nearest one: 9 becomes 5 and -1 becomes 0, and the
    // call still returns true.
    step = std::clamp(target, 0, kStepCount - 1);
    return true;
}

// Stops at the first failing field, so error holds one message at a time, in the order of the
// tests. Success clears error, whatever had set it.
bool CharacterCreatorScreenState::validateBasics()
{
    const auto missing = [](const std::optional<QString>& value) { return !value || value->isEmpty(); };
    // The fallback 0 lies outside 1 to 20, so an empty or unreadable level gets the level message
    // too.
    const std::int64_t typedLevel = numberOr(level, 0);
    if (name.trimmed().isEmpty())
        error = QStringLiteral("Character name is required.");
    else if (typedLevel < 1 || typedLevel > 20)
        error = QStringLiteral("Level must be between 1 and 20.");
    else if (missing(className))
        error = QStringLiteral("Class is required.");
    else if (missing(race))
        error = QStringLiteral("Race is required.");
    else if (missing(background))
        error = QStringLiteral("Background is required.");
    else if (missing(alignment))
        error = QStringLiteral("Alignment is required.");
    else
        error.reset();
    return !error.has_value();
}

// Basics are checked before the numbers, so a form with both mistakes opens on the first step. The
// saving flag is raised only when both checks pass, and this class does not lower it again.
bool CharacterCreatorScreenState::beginFinish()
{
    if (!validateBasics()) {
        step = 0;
        return false;
    }
    if (const std::optional<int> holding = stepWithNumberTooLarge()) {
        step = *holding;
        error = kNumberPastSheet;
        return false;
    }
    saving = true;
    return true;
}

std::optional<int> CharacterCreatorScreenState::stepWithNumberTooLarge() const
{
    // Searching upwards means that Combat is reported before Details when both hold such a number.
    for (int index = 0; index < kStepCount; ++index) {
        if (holdsNumberPastSheet(index))
            return index;
    }
    return std::nullopt;
}

// Blank or non-numeric text does not count here, because the write methods replace it with a
// default. The level is left to validateBasics, which has a tighter range for it.
bool CharacterCreatorScreenState::holdsNumberPastSheet(int index) const
{
    const auto pastSheet = [](const QString& typed) {
        const WholeNumberFit fit = wholeNumberFit(typed, kNumberMin, kNumberMax);
        return fit == WholeNumberFit::tooLarge || fit == WholeNumberFit::tooSmall;
    };
    if (index == 2) {
        // The proficiency bonus is absent because it is not written to the sheet, and the hit dice
        // because they are free text such as "1d8".
        for (const QString* typed : {&hpMax, &hpCurrent, &hpTemp, &ac, &initiative, &speed, &xp}) {
            if (pastSheet(*typed))
                return true;
        }
    }
    if (index == 5) {
        for (const QString& coin : coinKeys()) {
            if (pastSheet(currency.at(coin)))
                return true;
        }
        return pastSheet(spellSaveDc) || pastSheet(spellAttackBonus);
    }
    return false;
}

// Messages from validateBasics stay until the next check. Looking at the current step is enough,
// since goTo and beginFinish both leave the form on the step that the number message is about.
void CharacterCreatorScreenState::afterEdit()
{
    if (error == kNumberPastSheet && !holdsNumberPastSheet(step))
        error.reset();
}

int CharacterCreatorScreenState::finalLevel() const
{
    // The clamp runs on 64 bits before the cast, so a huge level cannot wrap: 99999999999 becomes
    // 20.
    return int(std::clamp<std::int64_t>(numberOr(level, 1), 1, 20));
}

// Reads the form without changing it. Each write method fills its own sections, and the two loose
// keys are applied afterwards.
SheetData CharacterCreatorScreenState::finishedSheet(const Clock& clock) const
{
    SheetData sheet;
    writeIdentity(sheet);
    writeCombat(sheet);
    writeStory(sheet);
    writeSpellcasting(sheet);
    // Both live outside the fifteen sections; apply keeps them so every later save writes
    // them back. The proficiency bonus is left out: the sheet derives it from the level.
    Json extraKeys = Json::object();
    extraKeys["languages"] = listOf(languages);
    extraKeys["treasure"] = text(treasure.trimmed());
    sheet.apply(extraKeys);
    // Gives text such as "Level 3 Wizard (Elf)". Class and race go into one arg call, which
    // replaces both markers in a single pass, so a class name containing "%3" is not filled in by
    // the race.
    sheet.addChange(QStringLiteral("Created"),
                    QStringLiteral("Level %1 %2 (%3)")
                        .arg(finalLevel())
                        .arg(className.value_or(QString()), race.value_or(QString())),
                    clock);
    return sheet;
}

void CharacterCreatorScreenState::writeIdentity(SheetData& sheet) const
{
    Json& overview = sheet.overview();
    overview["name"] = text(name.trimmed());
    overview["player"] = text(player.trimmed());
    overview["race"] = text(race.value_or(QString()));
    overview["subrace"] = text(subrace);
    overview["background"] = text(background.value_or(QString()));
    overview["alignment"] = text(alignment.value_or(QString()));
    overview["xp"] = numberOr(xp, 0);
    Json entry = Json::object();
    entry["name"] = text(className.value_or(QString()));
    entry["level"] = finalLevel();
    // The sheet keeps a list of classes, so the creator's single class is wrapped in an array.
    overview["classes"] = Json::array({entry});

    Json& abilities = sheet.abilities();
    // Takes the stored scores, which are kept in 1 to 30, and not the field texts, which may be
    // blank or out of range.
    for (const QString& key : abilityKeys)
        abilities[text(key)] = score(key);
}

// The fallbacks equal the starting values of the fields, so clearing a field gives the same result
// as leaving it untouched.
void CharacterCreatorScreenState::writeCombat(SheetData& sheet) const
{
    Json& combat = sheet.combat();
    // Read first because it also caps the current value: with 15 typed as current and 12 as
    // maximum, both are written as 12.
    const std::int64_t maxHp = numberOr(hpMax, 10);
    // Both come from this one form, so a current value above the maximum is a slip.
    combat["hp"] = std::min(numberOr(hpCurrent, 10), maxHp);
    combat["max_hp"] = maxHp;
    combat["temp_hp"] = numberOr(hpTemp, 0);
    combat["ac"] = numberOr(ac, 10);
    combat["initiative"] = numberOr(initiative, 0);
    combat["speed"] = numberOr(speed, 30);
    const QString dice = hitDice.trimmed();
    combat["hit_dice"] = text(dice.isEmpty() ? QStringLiteral("1d8") : dice);
    combat["inspiration"] = inspiration;

    Json& skillsSaves = sheet.skillsSaves();
    skillsSaves["saves"] = listOf(saves);
    skillsSaves["proficiencies"] = listOf(skills);
}

void CharacterCreatorScreenState::writeStory(SheetData& sheet) const
{
    Json& personality = sheet.personality();
    personality["traits"] = text(traits.trimmed());
    personality["accent"] = text(accent.trimmed());
    personality["ideals"] = text(ideal.value_or(QString()));
    personality["bonds"] = text(bond.value_or(QString()));
    personality["flaws"] = text(flaw.value_or(QString()));

    Json& gear = sheet.features();
    gear["features"] = text(features.trimmed());
    gear["equipment"] = text(equipment.trimmed());
    // The coins share this section with the features and equipment text, one key for each coin.
    for (const QString& coin : coinKeys())
        gear[text(coin)] = numberOr(currency.at(coin), 0);

    Json& appearance = sheet.appearance();
    // Pointers to the fields let one loop trim and write them all without copying the strings into
    // the table.
    const std::pair<const char*, const QString*> looks[] = {
        {"gender", &gender}, {"pronouns", &pronouns}, {"age", &age},   {"height", &height},
        {"weight", &weight}, {"eyes", &eyes},         {"skin", &skin}, {"hair", &hair}};
    for (const auto& [key, value] : looks)
        appearance[key] = text(value->trimmed());
    // The sheet reads its allies from the appearance's description.
    appearance["description"] = text(allies.trimmed());

    sheet.notes()["text"] = text(notes.trimmed());
    sheet.story()["text"] = text(backstory.trimmed());
    sheet.extra()["text"] = text(additionalFeatures.trimmed());
}

// The typed ability wins, then the one belonging to the class. An unknown class, or one without a
// spell ability, ends up with "int".
void CharacterCreatorScreenState::writeSpellcasting(SheetData& sheet) const
{
    const QString classText = className.value_or(QString());
    Json& spells = sheet.spellcasting();
    spells["class"] = text(classText);
    QString ability = spellAbility.trimmed();
    if (ability.isEmpty()) {
        const ClassDef* def = classByName(classText);
        ability = def && def->spellAbility ? *def->spellAbility : QStringLiteral("int");
    }
    spells["ability"] = text(ability);
    spells["save_dc"] = numberOr(spellSaveDc, 0);
    spells["attack_bonus"] = numberOr(spellAttackBonus, 0);
}

void CharacterCreatorScreenState::chooseClass(const QString& choice)
{
    className = choice;
    syncCombatDefaults();
}

// The subrace has to change before the sync: its speed takes precedence over that of the race, so
// one left from the old race would give the wrong speed.
void CharacterCreatorScreenState::chooseRace(const QString& choice)
{
    race = choice;
    const RaceDef* def = raceByName(choice);
    subrace = def && !def->subraces.empty() ? def->subraces.front().name : QString();
    syncCombatDefaults();
}

void CharacterCreatorScreenState::chooseSubrace(const QString& choice)
{
    subrace = choice;
    syncCombatDefaults();
}

// Keeps the text even when it is no number; the sync then counts it as level 1 until it parses.
void CharacterCreatorScreenState::editLevel(const QString& typed)
{
    level = typed;
    syncCombatDefaults();
}

// Sets both the number and the field text but does not refresh the combat values. Callers do that
// themselves, which lets rollAll do it once for all abilities.
void CharacterCreatorScreenState::applyScore(const QString& ability, std::int64_t value)
{
    const int clamped = int(std::clamp<std::int64_t>(value, 1, 30));
    scores[ability] = clamped;
    scoreCtrls[ability] = QString::number(clamped);
}

// The field text is not corrected while typing: "45" stays visible while 30 is stored, and an
// emptied field keeps the last stored score.
void CharacterCreatorScreenState::editScore(const QString& ability, const QString& typed)
{
    scoreCtrls[ability] = typed;
    std::optional<std::int64_t> value = parseCreatorNumber(typed);
    // Digits past any integer are still a number above the highest score.
    if (!value && wholeNumberFit(typed) == WholeNumberFit::tooLarge)
        value = 30;
    if (!value)
        return;
    scores[ability] = int(std::clamp<std::int64_t>(*value, 1, 30));
    syncCombatDefaults();
}

// Sorting puts the lowest die at index 0, which the sum leaves out: 5, 2, 6, 3 becomes 2, 3, 5, 6
// and gives 14.
int CharacterCreatorScreenState::roll4d6DropLowest(RandomSource& random)
{
    std::array<int, 4> dice{};
    for (int& die : dice)
        die = random.nextInt(6) + 1;
    std::sort(dice.begin(), dice.end());
    return dice[1] + dice[2] + dice[3];
}

void CharacterCreatorScreenState::rollAll(RandomSource& random)
{
    for (const QString& key : abilityKeys)
        applyScore(key, roll4d6DropLowest(random));
    // Runs after the loop because the hit points need the new "con" and the armour class the new
    // "dex".
    syncCombatDefaults();
}

void CharacterCreatorScreenState::rollOne(const QString& ability, RandomSource& random)
{
    applyScore(ability, roll4d6DropLowest(random));
    syncCombatDefaults();
}

// An ability without an entry counts as 10, the same value the constructor gives.
int CharacterCreatorScreenState::score(const QString& ability) const
{
    const auto found = scores.find(ability);
    return found == scores.end() ? 10 : found->second;
}

// Overwrites speed, armour class and proficiency bonus on every call, and hit points and hit dice
// when the rules know the class. Temporary HP, initiative and experience are left alone. Hand
// edits to the overwritten fields last only until the next change of class, race, level or score.
void CharacterCreatorScreenState::syncCombatDefaults()
{
    const ClassDef* def = className ? classByName(*className) : nullptr;
    // The hit dice follow the level as typed, unclamped; only the bonus is kept in range.
    const std::int64_t typedLevel = numberOr(level, 1);
    if (def) {
        // The level does not enter into it: a hit die of 10 with a modifier of 2 gives 12 at any
        // level. The hit dice below do use it, for example "3d10" at level 3.
        const int hp = def->hitDie + abilityModifier(score(QStringLiteral("con")));
        hpMax = QString::number(hp);
        hpCurrent = hpMax;
        hitDice = QString::number(typedLevel) + QLatin1Char('d') + QString::number(def->hitDie);
        // Filled only while empty, so saves already picked survive, including those from a class
        // chosen earlier. Walking abilityKeys puts them in ability order rather than in the order
        // the class lists them.
        if (!def->saves.isEmpty() && saves.isEmpty()) {
            for (const QString& key : abilityKeys) {
                if (def->saves.contains(key))
                    saves.append(key);
            }
        }
    }
    const RaceDef* sub = subrace.isEmpty() ? nullptr : raceByName(subrace);
    const RaceDef* base = raceDef();
    // The subrace's own speed comes first, then that of the race, and 30 when neither is found in
    // the rules.
    speed = QString::number(sub ? sub->speed : base ? base->speed : 30);
    ac = QString::number(10 + abilityModifier(score(QStringLiteral("dex"))));
    profBonus = QString::number(proficiencyBonus(int(std::clamp<std::int64_t>(typedLevel, 1, 20))));
}

const RaceDef* CharacterCreatorScreenState::raceDef() const
{
    return race ? raceByName(*race) : nullptr;
}

QStringList CharacterCreatorScreenState::subraceNames() const
{
    QStringList names;
    if (const RaceDef* def = raceDef()) {
        for (const RaceDef& sub : def->subraces)
            names.append(sub.name);
    }
    return names;
}

// Replaces the earlier list of that kind. An empty list is allowed and makes namesOf use its
// fallback.
void CharacterCreatorScreenState::setCatalog(const QString& kind, std::vector<CatalogEntry> entries)
{
    m_catalogs[kind] = std::move(entries);
}

// Unlike namesOf there is no fallback: an unknown kind, or a filter that matches nothing, gives an
// empty list.
std::vector<CatalogEntry> CharacterCreatorScreenState::catalogOf(const QString& kind) const
{
    std::vector<CatalogEntry> kept;
    const auto found = m_catalogs.find(kind);
    if (found == m_catalogs.end())
        return kept;
    for (const CatalogEntry& entry : found->second) {
        if (source == QStringLiteral("both") || entry.isHomebrew == (source == QStringLiteral("homebrew")))
            kept.push_back(entry);
    }
    return kept;
}

// The fallback also steps in when the filter removes every entry, so the picker still has names to
// offer if "homebrew" is chosen and the catalog has none.
QStringList CharacterCreatorScreenState::namesOf(const QString& kind, const QStringList& fallback) const
{
    QStringList names;
    const auto found = m_catalogs.find(kind);
    if (found != m_catalogs.end()) {
        const bool all = source == QStringLiteral("both");
        const bool homebrew = source == QStringLiteral("homebrew");
        for (const CatalogEntry& entry : found->second) {
            if (all || entry.isHomebrew == homebrew)
                names.append(entry.name);
        }
    }
    return names.isEmpty() ? fallback : names;
}

// Only the top-level races of the rules are offered as fallback; their subraces come from
// subraceNames.
QStringList CharacterCreatorScreenState::raceNames() const
{
    QStringList fallback;
    for (const RaceDef& def : raceDefs())
        fallback.append(def.name);
    return namesOf(QStringLiteral("race"), fallback);
}

QStringList CharacterCreatorScreenState::classNames() const
{
    QStringList fallback;
    for (const ClassDef& def : classDefs())
        fallback.append(def.name);
    return namesOf(QStringLiteral("class"), fallback);
}

QStringList CharacterCreatorScreenState::backgroundNames() const
{
    // The namespace is needed to reach the free function: the bare name would find this member
    // function, which hides it.
    return namesOf(QStringLiteral("background"), rurevuru::backgroundNames());
}

// Selecting a key twice keeps one copy at its first position, and removing an absent key does
// nothing.
void CharacterCreatorScreenState::toggle(QStringList& set, const QString& key, bool selected)
{
    if (selected) {
        if (!set.contains(key))
            set.append(key);
    } else {
        set.removeAll(key);
    }
}

} // namespace rurevuru
