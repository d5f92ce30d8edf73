#pragma once

#include "data/store/models.h"
#include "data/sheet/sheet_data.h"
#include "rules/rules.h"
#include "ui/number_field_check.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace rurevuru {

class Clock;
class RandomSource;

// What the creator starts from.
struct CharacterCreatorOptions
{
    bool asNpc = false;
    std::optional<QString> initialRace;
    std::optional<QString> initialClass;
    std::optional<QString> initialBackground;
};

// One step of the creator: its title and the line under it.
struct CreatorStep
{
    QString label;
    QString description;
};
const std::array<CreatorStep, 6>& creatorSteps();

// One pill of the reference-list filter.
struct CreatorSource
{
    QString key;
    QString label;
};
const std::array<CreatorSource, 3>& sourceOptions();

const QStringList& nameSuggestions();
const QStringList& alignmentOptions();
const QStringList& idealOptions();
const QStringList& bondOptions();
const QStringList& flawOptions();
const QStringList& languageOptions();
// The coins of the details step, in the order they are shown and written.
const QStringList& coinKeys();

// A whole number as typed: surrounding blanks allowed, a leading sign allowed; none when the
// text is no number or does not fit 64 bits.
std::optional<std::int64_t> parseCreatorNumber(const QString& text);

// The form of the character creator while its dialog is open: every field as typed, the
// check of the first step and the sheet the form makes. It holds no widgets; the dialog
// reads it after every change and updates its controls in place.
class CharacterCreatorScreenState
{
public:
    static constexpr int kStepCount = 6;
    // What the sheet's number fields hold.
    static constexpr std::int64_t kNumberMin = kSheetNumberMin;
    static constexpr std::int64_t kNumberMax = kSheetNumberMax;

    explicit CharacterCreatorScreenState(const CharacterCreatorOptions& options = {});

    const CharacterCreatorOptions& options() const { return m_options; }
    bool asNpc() const { return m_options.asNpc; }
    bool prefilledClassOrRace() const { return m_prefilledClassOrRace; }
    QString nameLabel() const;
    QString playerLabel() const;
    QString createLabel() const;

    // Once the dialog has drawn its first frame: an empty player takes the signed-in
    // user's name, and pre-filled picks bring the combat values in line.
    void afterFirstFrame(const std::optional<QString>& username);

    // Moves to a step; a forward move off the first step checks it first, and a forward
    // move off a step with a number past what the sheet holds stays there, each with its
    // message in error. Returns whether the step was left for the target.
    bool goTo(int target);
    bool validateBasics();
    // Starts the final write: false when the check fails (back on the first step with its
    // message) or a number field holds a number the sheet cannot (back on that field's
    // step, which says so at the field and in error); otherwise marks the form as saving.
    bool beginFinish();
    // The first step with a stored number field past what the sheet holds, if any.
    std::optional<int> stepWithNumberTooLarge() const;
    // Whether a number field of the step holds a number past what the sheet holds.
    bool holdsNumberPastSheet(int index) const;
    // After an edit: the number message goes once the current step's numbers all fit.
    void afterEdit();
    // The message for a step that holds a number past what the sheet holds.
    static const QString kNumberPastSheet;
    // The new sheet with its "Created" entry, as the final write stores it.
    SheetData finishedSheet(const Clock& clock) const;
    // The level the sheet is written with: 1 when it does not parse, then kept in 1..20.
    int finalLevel() const;

    void chooseClass(const QString& choice);
    void chooseRace(const QString& choice);
    void chooseSubrace(const QString& choice);
    void editLevel(const QString& text);

    void applyScore(const QString& ability, std::int64_t value);
    // A score typed into its field: the field keeps the text, a number is stored.
    void editScore(const QString& ability, const QString& text);
    static int roll4d6DropLowest(RandomSource& random);
    void rollAll(RandomSource& random);
    void rollOne(const QString& ability, RandomSource& random);
    int score(const QString& ability) const;
    void syncCombatDefaults();

    const RaceDef* raceDef() const;
    // The subraces of the chosen race in the rules, for the subrace picker.
    QStringList subraceNames() const;

    // The latest catalog list of a kind ("race", "class", "background"); empty while it
    // loads or after it failed.
    void setCatalog(const QString& kind, std::vector<CatalogEntry> entries);
    std::vector<CatalogEntry> catalogOf(const QString& kind) const;
    QStringList raceNames() const;
    QStringList classNames() const;
    QStringList backgroundNames() const;

    // Adds the key at the end of the ordered set, or takes it out.
    static void toggle(QStringList& set, const QString& key, bool selected);

    int step = 0;
    QString source = QStringLiteral("both");
    QString name;
    QString player;
    QString level = QStringLiteral("1");
    std::optional<QString> className;
    std::optional<QString> race;
    std::optional<QString> background;
    std::optional<QString> alignment;
    QString subrace;
    std::map<QString, int> scores;
    std::map<QString, QString> scoreCtrls;
    QString hpMax = QStringLiteral("10");
    QString hpCurrent = QStringLiteral("10");
    QString ac = QStringLiteral("10");
    QString hpTemp = QStringLiteral("0");
    QString initiative = QStringLiteral("0");
    QString xp = QStringLiteral("0");
    QString speed = QStringLiteral("30");
    QString hitDice = QStringLiteral("1d8");
    QString profBonus = QStringLiteral("2");
    bool inspiration = false;
    QStringList saves;
    QStringList skills;
    std::optional<QString> ideal;
    std::optional<QString> bond;
    std::optional<QString> flaw;
    QString traits;
    QString accent;
    QStringList languages = {QStringLiteral("Common")};
    QString features;
    QString equipment;
    QString notes;
    QString backstory;
    QString allies;
    QString additionalFeatures;
    QString treasure;
    QString age;
    QString height;
    QString weight;
    QString eyes;
    QString skin;
    QString hair;
    QString gender;
    QString pronouns;
    QString spellAbility;
    std::map<QString, QString> currency;
    QString spellSaveDc = QStringLiteral("0");
    QString spellAttackBonus = QStringLiteral("0");
    bool saving = false;
    std::optional<QString> error;

private:
    // The parts of the new sheet, section by section.
    void writeIdentity(SheetData& sheet) const;
    void writeCombat(SheetData& sheet) const;
    void writeStory(SheetData& sheet) const;
    void writeSpellcasting(SheetData& sheet) const;
    QStringList namesOf(const QString& kind, const QStringList& fallback) const;

    CharacterCreatorOptions m_options;
    bool m_prefilledClassOrRace = false;
    std::map<QString, std::vector<CatalogEntry>> m_catalogs;
};

} // namespace rurevuru
