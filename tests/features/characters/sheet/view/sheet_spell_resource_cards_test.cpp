/*
 * Builds the spellcasting, resources and changelog cards from small JSON sheets and compares the
 * displayed texts with values worked out by hand, without opening a screen. The helpers that
 * format one tracker or one date are checked alone first, then the cards that show such entries.
 * The resources and changelog cards are also refreshed after their sheet has changed, so that
 * sheet has to stay alive as long as they are in use.
 */
#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/mini_stat.h"
#include "features/characters/sheet/view/changelog_card.h"
#include "features/characters/sheet/view/resources_card.h"
#include "features/characters/sheet/view/spellcasting_card.h"
#include "theme/text_label.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// An empty ability or dc means that the value isn't compared, and attack is skipped together with
// dc. The three lists are compared in each case, so an empty one demands that no pills are shown.
struct SpellCase
{
    const char* name;
    const char* document;
    QString ability;
    QString dc;
    QString attack;
    QStringList slotPills;
    QStringList cantrips;
    QStringList spells;
};

// Relies on the order in which the MiniStats of the card are found: index 1 is read as the dc,
// index 2 as the attack.
QString statValue(const QWidget* card, int index)
{
    return card->findChildren<MiniStat*>().at(index)->valueText()->text();
}

TEST(SpellcastingCard, ShowsTheNumbersSlotsAndSpellsOfTheSheet)
{
    // The dc is 8 + proficiency + ability modifier: int 14 at level 1 gives 8 + 2 + 2 = 12 and an
    // attack of +4, wis 16 at level 5 gives 8 + 3 + 3 = 14 and +6. Slot pills show what is left: 4
    // - 1 gives 3/4, 5 used of 2 stops at 0/2, and a maximum of 0 gives no pill. A missing
    // spellcasting section falls back to int, while a blank ability shows the dash.
    const std::vector<SpellCase> cases{
        {"no ability: int",
         R"({"overview": {"classes": [{"name": "Wizard", "level": 1}]},
            "abilities": {"int": 14}})",
         QStringLiteral("int"),
         QStringLiteral("12"),
         QStringLiteral("+4"),
         {},
         {},
         {}},
        {"level 5 wis 16",
         R"({"overview": {"classes": [{"name": "Cleric", "level": 5}]},
            "abilities": {"wis": 16}, "spellcasting": {"ability": "wis"}})",
         QStringLiteral("wis"),
         QStringLiteral("14"),
         QStringLiteral("+6"),
         {},
         {},
         {}},
        {"padded ability shown trimmed",
         R"({"spellcasting": {"ability": " cha "}})",
         QStringLiteral("cha"),
         {},
         {},
         {},
         {},
         {}},
        {"blank ability",
         R"({"abilities": {}, "spellcasting": {"ability": "  "}})",
         QStringLiteral("\u2014"),
         QString(),
         QString(),
         {},
         {},
         {}},
        {"slots as maps",
         R"({"spellcasting": {"slots": {"1": {"max": 4, "used": 1}, "2": {"max": 0},
            "3": {"max": 2, "used": 5}}}})",
         {},
         {},
         {},
         {QStringLiteral("L1 3/4"), QStringLiteral("L3 0/2")},
         {},
         {}},
        {"slots as numbers",
         R"({"spellcasting": {"slots": {"1": 4, "3": 2}, "slots_used": {"1": 1, "3": 5}}})",
         {},
         {},
         {},
         {QStringLiteral("L1 3/4"), QStringLiteral("L3 0/2")},
         {},
         {}},
        {"labels",
         R"({"spellcasting": {"cantrips": [{"name": "Light", "level": 0}, {"name": " "}],
            "spells": [{"name": "Fireball", "level": 3}, "Shield"]}})",
         {},
         {},
         {},
         {},
         {QStringLiteral("Light")},
         {QStringLiteral("Fireball 3"), QStringLiteral("Shield")}},
    };
    for (const SpellCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SheetData sheet(Json::parse(c.document));
        SpellcastingCard card(sheet);
        if (!c.ability.isEmpty()) {
            EXPECT_EQ(card.abilityShown(), c.ability);
        }
        if (!c.dc.isEmpty()) {
            EXPECT_EQ(statValue(&card, 1), c.dc);
            EXPECT_EQ(statValue(&card, 2), c.attack);
        }
        EXPECT_EQ(card.slotPills(), c.slotPills);
        EXPECT_EQ(card.cantripPills(), c.cantrips);
        EXPECT_EQ(card.spellPills(), c.spells);
    }
}

TEST(ResourcesCard, ShowsEachTrackerAsStored)
{
    // A current key is shown when it is there, and null counts as 0; without it the line shows max
    // - used, so 3 - 1 gives 2. A missing max counts as 0 and the result isn't clamped: 0 - 1
    // gives -1.
    const std::vector<std::pair<const char*, QString>> lines{
        {R"({"max": 3, "used": 1})", QStringLiteral("2 / 3")},
        {R"({"current": 5})", QStringLiteral("5 / 0")},
        {R"({"current": null, "max": 2})", QStringLiteral("0 / 2")},
        {R"({"used": 1})", QStringLiteral("-1 / 0")},
    };
    for (const auto& [tracker, line] : lines)
        EXPECT_EQ(ResourcesCard::valueLine(Json::parse(tracker)), line) << tracker;

    SheetData sheet(
        Json::parse(R"({"resources": {"Ki": {"max": 5, "current": 4}, "Rage": {"name": "Fury", "max": 2},
                                                  "Broken": 7}})"));
    ResourcesCard card(sheet);
    const QList<MiniStat*> stats = card.findChildren<MiniStat*>();
    // Three entries but two rows: "Broken" holds a number, not an object, and is left out. A
    // stored name replaces the key as label, so "Rage" appears as "Fury".
    ASSERT_EQ(stats.size(), 2);
    EXPECT_EQ(stats[0]->labelText()->text(), QStringLiteral("Ki"));
    EXPECT_EQ(stats[0]->valueText()->text(), QStringLiteral("4 / 5"));
    EXPECT_EQ(stats[1]->labelText()->text(), QStringLiteral("Fury"));

    // Refreshed in place; with no trackers the card says so.
    sheet.sections["resources"] = Json::array();
    card.refresh();
    // Rows that go are deleted once control is back in the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(card.findChildren<MiniStat*>().isEmpty());
    const auto labels = card.findChildren<TextLabel*>();
    bool emptyShown = false;
    for (const TextLabel* label : labels)
        emptyShown |= label->text() == QStringLiteral("No custom resources yet.") && !label->isHidden();
    EXPECT_TRUE(emptyShown);
}

TEST(ChangelogCard, StartsClosedAndShowsTheTwentyNewestWithTheirDates)
{
    // The date part is shown as written, without padding, so "2026-3-1" stays as it is; an entry
    // without "at" gives an empty text.
    const std::vector<std::pair<const char*, QString>> dates{
        {R"({"at": "2026-03-01T18:22:05.123Z"})", QStringLiteral("2026-03-01")},
        {R"({"at": "2026-3-1"})", QStringLiteral("2026-3-1")},
        {R"({"summary": "Created"})", QString()},
    };
    for (const auto& [entry, date] : dates)
        EXPECT_EQ(ChangelogCard::dateOf(Json::parse(entry)), date) << entry;

    Json log = Json::array();
    for (int i = 0; i < 25; ++i)
        log.push_back(Json{{"at", "2026-01-01T00:00:00Z"}, {"summary", "Change " + std::to_string(i)}});
    log[1].erase("summary");
    SheetData sheet(Json{{"changelog", log}});
    ChangelogCard card(sheet);
    EXPECT_FALSE(card.isExpanded());
    EXPECT_TRUE(card.rows().isEmpty());
    card.setExpanded(true);
    const auto rows = card.rows();
    // The log holds its newest entry first, so the card takes twenty from the front: Change 0 to
    // Change 19 appear, and Change 20 to Change 24 are left out.
    ASSERT_EQ(rows.size(), 20);
    EXPECT_EQ(rows.first(), qMakePair(QStringLiteral("Change 0"), QStringLiteral("2026-01-01")));
    EXPECT_EQ(rows.at(1).first, QString()) << "no summary: an empty left side";
    EXPECT_EQ(rows.last().first, QStringLiteral("Change 19"));

    sheet.sections["changelog"] = Json::array();
    card.refresh();
    EXPECT_TRUE(card.rows().isEmpty());
    EXPECT_TRUE(card.isExpanded()) << "a refresh keeps the card open";
}

} // namespace
} // namespace rurevuru
