/*
 * Checks the four tables of guild rows (timings, moves, situations and conditions), which refer to
 * one another by id strings. Sizes and unique ids come first, then the listed moves and timings
 * are looked up in the tables they point to. The remaining tests pin down list order, the
 * situation ids that have no row, empty fields and exact wording. Many checks read a row by index,
 * so inserting or moving a row shifts what they look at.
 */
#include "rules/guild_row.h"

#include <gtest/gtest.h>

#include <QSet>

namespace rurevuru {
namespace {

// Addresses are taken once at start-up, so each function has to return a reference to a vector
// that lives as long as the tests.
const std::vector<GuildRow>* const kTables[] = {&guildTimingRows(), &guildMoveRows(), &guildSituationRows(),
                                                &guildConditionRows()};

// A set folds repeated ids, so a result smaller than the table reveals a duplicate.
QSet<QString> idsOf(const std::vector<GuildRow>& table)
{
    QSet<QString> ids;
    for (const GuildRow& row : table)
        ids.insert(row.id);
    return ids;
}

TEST(GuildTables, CountsAndUniqueIds)
{
    // Same order as kTables: timings, moves, situations, conditions.
    const std::size_t counts[] = {4, 16, 12, 13};
    for (std::size_t t = 0; t < 4; ++t) {
        EXPECT_EQ(kTables[t]->size(), counts[t]) << t;
        EXPECT_EQ(std::size_t(idsOf(*kTables[t]).size()), counts[t]) << "an id repeats in table " << t;
    }
    EXPECT_EQ(guildTimingRows().front().id, QStringLiteral("action"));
    EXPECT_EQ(guildMoveRows().back().id, QStringLiteral("two-weapon"));
    EXPECT_EQ(guildSituationRows().back().label, QStringLiteral("Behind cover"));
    EXPECT_EQ(guildConditionRows().back().label, QStringLiteral("Unconscious"));
}

TEST(GuildTables, EveryListedTimingAndMoveHasARow)
{
    const QSet<QString> timings = idsOf(guildTimingRows());
    const QSet<QString> moves = idsOf(guildMoveRows());
    for (const auto* table : kTables) {
        for (const GuildRow& row : *table) {
            for (const QString& id : row.moveIds) {
                EXPECT_TRUE(moves.contains(id)) << row.id.toStdString() << " lists " << id.toStdString();
                // guildMoveLabel() gives back the id itself when no move has it, so a label equal
                // to the id means the lookup failed. A move whose label is spelled just like its
                // id would fail here as well.
                EXPECT_NE(guildMoveLabel(id), id) << id.toStdString();
            }
            for (const QString& id : row.timingIds)
                EXPECT_TRUE(timings.contains(id)) << row.id.toStdString() << " lists " << id.toStdString();
        }
    }
    // The last pair shows that fallback: "outnumbered" is not a move and comes back unchanged.
    const std::pair<const char*, const char*> labels[] = {{"use-object", "Use an object"},
                                                          {"escape", "Escape a grapple"},
                                                          {"opportunity", "Opportunity attack"},
                                                          {"two-weapon", "Two-weapon fighting"},
                                                          {"outnumbered", "outnumbered"}};
    for (const auto& [id, label] : labels)
        EXPECT_EQ(guildMoveLabel(QString::fromUtf8(id)), QString::fromUtf8(label)) << id;
}

TEST(GuildTables, ListsKeepTheirOrderAndTheIdsWithoutARow)
{
    const GuildRow& action = guildTimingRows().front();
    EXPECT_EQ(action.moveIds.size(), 14);
    EXPECT_EQ(action.moveIds.last(), QStringLiteral("stabilize"));
    const GuildRow& melee = guildSituationRows().front();
    // Compared as a list, not as a set, so reordering the moves fails even when the same ids
    // remain.
    EXPECT_EQ(melee.moveIds,
              (QStringList{"attack", "disengage", "dodge", "grapple", "shove", "two-weapon", "opportunity"}));
    EXPECT_EQ(melee.weaponTags, QStringList{"melee"});
    EXPECT_EQ(guildSituationRows()[1].weaponTags, (QStringList{"ranged", "thrown"}));
    EXPECT_EQ(guildSituationRows()[3].conditionIds, QStringList{"prone"});

    // Situations named although no situation row has them.
    const QSet<QString> situations = idsOf(guildSituationRows());
    // Code that looks up a situation by an id taken from a move or condition must therefore cope
    // with finding none.
    EXPECT_FALSE(situations.contains(QStringLiteral("outnumbered")));
    EXPECT_FALSE(situations.contains(QStringLiteral("grappled")));
    EXPECT_TRUE(guildMoveRows()[2].situationIds.contains(QStringLiteral("outnumbered")));
    EXPECT_EQ(guildMoveRows()[12].situationIds, (QStringList{"grappled", "you-prone"}));
    EXPECT_EQ(guildConditionRows()[10].situationIds, (QStringList{"grappled", "low-hp"}));
}

TEST(GuildTables, ConditionsHaveNoHintAndFourHaveNoMoves)
{
    QStringList withoutMoves;
    for (const GuildRow& row : guildConditionRows()) {
        EXPECT_TRUE(row.hint.isEmpty()) << row.id.toStdString();
        // Condition rows link only to moves and situations; these three lists stay empty.
        EXPECT_TRUE(row.timingIds.isEmpty() && row.conditionIds.isEmpty() && row.weaponTags.isEmpty());
        if (row.moveIds.isEmpty())
            withoutMoves.append(row.id);
    }
    // Ids were appended while walking the table, so this also fixes the relative order of the four
    // rows.
    EXPECT_EQ(withoutMoves, (QStringList{"incapacitated", "paralyzed", "petrified", "stunned"}));
    // Timings are the opposite of conditions here: each one has a hint.
    for (const GuildRow& row : guildTimingRows())
        EXPECT_FALSE(row.hint.isEmpty());
}

TEST(GuildTables, TypographicCharactersStayAsWritten)
{
    const QChar apostrophe(0x2019);
    EXPECT_EQ(guildTimingRows()[1].rule,
              QStringLiteral("Only if a feature, spell, or trait says \u201Cbonus action.\u201D "
                             "You get at most one bonus action per turn."));
    EXPECT_TRUE(guildTimingRows()[1].hint.contains(QStringLiteral("Hunter\u2019s Mark")));
    EXPECT_EQ(guildMoveRows()[5].hint, QStringLiteral("An ally\u2019s hit matters more than yours."));
    // These are indexes into the move table, counted from 0, of rows whose rule must contain
    // U+2019.
    for (const int move : {1, 10, 12, 13})
        EXPECT_TRUE(guildMoveRows()[std::size_t(move)].rule.contains(apostrophe)) << move;
    EXPECT_TRUE(guildSituationRows()[9].rule.contains(apostrophe));
    // A straight apostrophe in a rule or hint fails in all four tables, so new rows need U+2019.
    // The straight double quote is checked in rules only, and labels are not looked at.
    for (const auto* table : kTables) {
        for (const GuildRow& row : *table) {
            EXPECT_FALSE(row.rule.contains(QLatin1Char('\'')) || row.hint.contains(QLatin1Char('\'')))
                << row.id.toStdString();
            EXPECT_FALSE(row.rule.contains(QLatin1Char('"'))) << row.id.toStdString();
        }
    }
    // Rules read as written, also where they simplify the game.
    EXPECT_EQ(guildSituationRows()[3].label, QStringLiteral("You are prone"));
    EXPECT_EQ(guildSituationRows()[3].rule,
              QStringLiteral("Your melee attacks have disadvantage. Standing costs half your speed."));
}

} // namespace
} // namespace rurevuru
