/*
 * Holds the quiz board's content and its final round. Both are built once, on the first call of
 * their function, and handed out by const reference, so callers share one copy. The board has six
 * categories of five pairs, and a pair's position alone decides its row, since no value is stored
 * with it. The final round is a separate record that carries its own award.
 */
#include "features/games/content/jeopardy_categories.h"

namespace rurevuru {

namespace {

JeopardyPair pair(const char* clue, const char* response)
{
    return {QString::fromUtf8(clue), QString::fromUtf8(response)};
}

} // namespace

// Order matters on both levels: categories follow the board, and pairs go down from the 200 row to
// the 1000 row. In Spells, Magic Missile is therefore the 200 answer and Gate the 1000 answer.
// Moving a pair changes what it is worth, and each category needs exactly five to fill its rows.
const QList<JeopardyCategory>& jeopardyCategories()
{
    // clang-format off
    static const QList<JeopardyCategory> categories = {
        {QStringLiteral("Monsters"), {
            pair("This ooze dissolves armor on a pseudopod hit.",            "What is a black pudding?"),
            pair("A classic CR \u00bc pest with a scimitar and shield.",     "What is a goblin?"),
            pair("Undead that drain max HP with Life Drain.",                "What is a wraith?"),
            pair("This chromatic dragon breathes lightning.",                "What is a blue dragon?"),
            pair("A beholder's central eye projects this field.",            "What is an antimagic cone?"),
        }},
        {QStringLiteral("Spells"), {
            pair("1st-level spell that deals 3d4+3 force damage.",           "What is Magic Missile?"),
            pair("Bonus-action heal that works at range.",                   "What is Healing Word?"),
            pair("3rd-level sphere of fire dealing 8d6.",                    "What is Fireball?"),
            pair("This spell ends most magical effects.",                    "What is Dispel Magic?"),
            pair("9th-level travel through a planar portal.",                "What is Gate?"),
        }},
        {QStringLiteral("Classes"), {
            pair("This class gets Bardic Inspiration.",                      "What is a bard?"),
            pair("d12 hit die and Rage at 1st level.",                       "What is a barbarian?"),
            pair("Channel Divinity and prepared spells.",                    "What is a cleric?"),
            pair("Expertise and Sneak Attack.",                              "What is a rogue?"),
            pair("Pact Magic and Eldritch Invocations.",                     "What is a warlock?"),
        }},
        {QStringLiteral("Rules"), {
            pair("Passive Perception equals 10 plus this.",                  "What is your Perception bonus?"),
            pair("A short rest lasts at least this long.",                   "What is 1 hour?"),
            pair("Advantage lets you roll this many d20s.",                  "What is two?"),
            pair("Critical hits double these dice.",                         "What are damage dice?"),
            pair("Death saves succeed on this number or higher.",            "What is 10?"),
        }},
        {QStringLiteral("Items"), {
            pair("Bag that holds far more than it should.",                  "What is a Bag of Holding?"),
            pair("Sword that sheds light and deals radiant damage.",         "What is a Sun Blade?"),
            pair("This staff is infamous among wizards.",                    "What is a Staff of the Magi?"),
            pair("A deck with 22 cards of wild fortune.",                    "What is the Deck of Many Things?"),
            pair("Armor that requires attunement to resist a damage type.",  "What is Armor of Resistance?"),
        }},
        {QStringLiteral("Lore"), {
            pair("The goddess of magic in the Forgotten Realms.",            "Who is Mystra?"),
            pair("City of Splendors on the Sword Coast.",                    "What is Waterdeep?"),
            pair("Underdark city of the drow.",                              "What is Menzoberranzan?"),
            pair("This plane is home to modrons.",                           "What is Mechanus?"),
            pair("Vecna is the god of this.",                                "What are secrets?"),
        }},
    };
    // clang-format on
    return categories;
}

const JeopardyFinal& jeopardyFinal()
{
    // The amount appears twice, in the category line that players read and in the award field as a
    // number, so a change to one has to be made to the other.
    static const JeopardyFinal final{
        QString::fromUtf8("Category: Gods of Magic \u2014 award $1000 to the winner."),
        QString::fromUtf8("This goddess weaves the Weave itself across Faer\u00fbn."),
        QStringLiteral("Who is Mystra?"), 1000};
    return final;
}

} // namespace rurevuru
