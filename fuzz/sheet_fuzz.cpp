// Arbitrary text through the character-sheet document: decode, every derived value, every
// play action, then encode and decode again; and the lists' glance of the same text, which
// must read what the decoded sheet holds and refuse what the decode refuses.
#include "fuzz_store.h"

#include "data/sheet/sheet_data.h"
#include "data/sheet/sheet_glance.h"
#include "platform/random_source.h"

#include <cstddef>
#include <cstdint>

namespace {

using namespace rurevuru;

using fuzz::FixedClock;

class CountingRandom final : public RandomSource
{
public:
    int nextInt(int bound) override { return int(m_next++ % unsigned(bound)); }

private:
    unsigned m_next = 0;
};

void readEverything(SheetData& sheet)
{
    (void)sheet.name();
    (void)sheet.classLevels();
    (void)sheet.level();
    (void)sheet.proficiency();
    (void)sheet.raceLine();
    (void)sheet.abilityScores();
    for (const QString& key : abilityKeys) {
        (void)sheet.mod(key);
        (void)sheet.saveTotal(key);
    }
    for (const SkillDef& skill : skillDefs())
        (void)sheet.skillTotal(skill);
    (void)sheet.initiative();
    (void)sheet.passivePerception();
    (void)sheet.spellDc();
    (void)sheet.spellAtk();
    (void)sheet.knownSpells();
    (void)sheet.knownCantrips();
    (void)sheet.isSpellCastToday(QStringLiteral("Fireball 3"));
    (void)sheet.activeSpellSlots();
    (void)sheet.hp();
    (void)sheet.maxHp();
    (void)sheet.tempHp();
    (void)sheet.ac();
    (void)sheet.speed();
    (void)sheet.inspiration();
    (void)sheet.hitDieSize();
    (void)sheet.hitDiceLeft();
    (void)sheet.resourceTrackers();
    (void)sheet.weapons();
    (void)sheet.images();
    (void)sheet.languages();
    (void)sheet.alliesText();
    (void)sheet.treasureText();
    (void)sheet.additionalFeaturesText();
    (void)sheet.changelog();
}

void playEverything(SheetData& sheet, std::uint8_t seed)
{
    const FixedClock clock;
    CountingRandom random;
    sheet.adjustHpBy(-int(seed));
    sheet.adjustHpBy(seed / 2);
    sheet.applyDamage(std::numeric_limits<int>::max());
    sheet.heal(std::numeric_limits<int>::max());
    sheet.spendHitDie(std::nullopt, clock);
    sheet.spendHitDie(std::numeric_limits<int>::min(), clock);
    for (int i = 0; i < 3; ++i) {
        sheet.adjustResource(i, 1);
        sheet.adjustResource(i, -1);
    }
    for (int level = 0; level <= 10; ++level) {
        sheet.adjustSpellSlot(level, true);
        sheet.adjustSpellSlot(level, false);
    }
    sheet.toggleSpellCast(QStringLiteral("Fireball 3"));
    sheet.shortRest(clock);
    sheet.levelUp(seed & 1, std::nullopt, random, clock);
    sheet.levelUp(seed & 2, QStringLiteral("Wizard"), random, clock);
    sheet.levelUp(seed & 4, QStringLiteral("Homebrew"), random, clock);
    sheet.longRest(clock);
    sheet.resetResources(QStringLiteral("none"));
    sheet.inspiration(seed & 8);
    sheet.weapons(sheet.weapons());
    sheet.setImages(sheet.images());
    for (const std::string& key : SheetData::sectionKeys())
        (void)sheet.map(key);
}

// The glance read quickly from the text, against the glance of the decoded sheet.
void glanceAgrees(const QString& text)
{
    std::optional<SheetGlance> decoded;
    try {
        decoded = SheetGlance::of(SheetData::decode(text));
    } catch (const JsonParseError&) {
    }
    const QByteArray utf8 = text.toUtf8();
    const std::optional<SheetGlance> quick =
        SheetGlance::scan(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    if (quick && (!decoded || *quick != *decoded))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    glanceAgrees(text);
    try {
        SheetData sheet = SheetData::decode(text);
        readEverything(sheet);
        const QString first = sheet.encode();
        SheetData copy = SheetData::decode(first);
        // A sheet the program wrote must read back to the same text.
        if (copy.encode() != first)
            __builtin_trap();
        playEverything(sheet, size ? data[0] : 0);
        readEverything(sheet);
        (void)SheetData::decode(sheet.encode()).encode();
    } catch (const JsonParseError&) {
        // Text that is not JSON is the caller's failure to report.
    }
    return 0;
}
