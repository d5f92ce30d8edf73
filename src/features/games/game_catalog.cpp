/*
 * Describes the games on offer and gives three views of them: the whole list, one game by id, and
 * the games grouped by category. gameCatalog() is the single source; the lookup and the grouping
 * both walk it, so a new entry there reaches them without further changes. Both hand out copies,
 * while the list itself is shared and built on the first call.
 */
#include "features/games/game_catalog.h"

namespace rurevuru {

namespace {

// The parameters follow the table's columns, not the fields of GameInfo, so the return statement
// reorders them. They are all C strings, and a swapped pair would compile unnoticed.
GameInfo game(const char* id, const char* title, const char* category, const char* icon,
              const char* description, const char* file = nullptr)
{
    // Without a file name the id supplies it: "oracle" becomes experimental/games/oracle.php. The
    // puzzle builder passes "puzzle.php" because its id would give puzzle-builder.php.
    const QString fileName = file ? QString::fromUtf8(file) : QString::fromUtf8(id) + QStringLiteral(".php");
    return {QString::fromUtf8(id),          QString::fromUtf8(title),
            QString::fromUtf8(description), QString::fromUtf8(icon),
            QString::fromUtf8(category),    QStringLiteral("experimental/games/") + fileName};
}

} // namespace

// Ids must be unique, since gameById() returns the first match. The order here is also the order
// of games within each category.
const QList<GameInfo>& gameCatalog()
{
    // clang-format off
    static const QList<GameInfo> games = {
        game("jeopardy",          "Jeopardy",              "Party",       "trophy",         "D&D trivia in classic board form. Pick a clue, answer in the form of a question, then score the table."),
        game("bingo",             "Session bingo",         "Party",       "grid-3x3",       "Mark tropes as they happen\u2014nat 20s, failed checks, plot twists, and more."),
        game("would-you-rather",  "Would you rather",      "Party",       "split",          "Tough choices for characters and players. Debate, then move on."),
        game("two-truths",        "Two truths and a lie",  "Party",       "message-circle-question", "Spot the lie in three campaign-flavored claims."),
        game("trivia-lightning",  "Trivia lightning",      "Party",       "zap",            "Fast one-question rounds. Keep score between players."),
        game("puzzle-builder",    "Puzzle builder",        "Warm-up",     "puzzle",         "Slide tiles into place\u2014pick a size and race the clock.", "puzzle.php"),
        game("matching",          "Matching game",         "Warm-up",     "copy",           "Flip cards and match D&D pairs. Fewer moves wins."),
        game("word-scramble",     "Word scramble",         "Warm-up",     "sparkles",       "Unscramble monster, spell, and place names."),
        game("hangman",           "Word guess",            "Warm-up",     "spell-check",    "Guess the D&D term letter by letter before the rope runs out."),
        game("simon",             "Sequence memory",       "Warm-up",     "brain",          "Watch the pattern, then repeat it. How long can you last?"),
        game("pick-card",         "Pick a card",           "Randomizers", "square-stack",   "Draw a random hook, twist, NPC, or loot prompt for the table."),
        game("oracle",            "Oracle",                "Randomizers", "sparkles",       "Ask a yes/no question and get a solo-RPG style omen."),
        game("encounter-builder", "Encounter builder",     "Randomizers", "swords",         "Roll terrain, foe, and twist for a quick roadside encounter."),
        game("name-generator",    "Name generator",        "Randomizers", "signature",      "Taverns, NPCs, ships, and more\u2014hit generate until it sticks."),
        game("loot-spinner",      "Loot spinner",          "Randomizers", "gem",            "Spin up common, uncommon, or story loot for the party."),
        game("war",               "War",                   "Competitive", "shield",         "Flip cards\u2014higher rank wins the trick. Simple head-to-head."),
        game("higher-lower",      "Higher / lower",        "Competitive", "arrow-up-down",  "Guess whether the next card is higher or lower."),
        game("reaction-duel",     "Reaction duel",         "Competitive", "zap",            "Tap when the matching icon appears. Fastest fair click wins."),
        game("dice-poker",        "Dice poker",            "Competitive", "arrow-up-down",  "Roll 5d6, keep what you like, and chase poker-style hands."),
    };
    // clang-format on
    return games;
}

std::optional<GameInfo> gameById(const QString& id)
{
    for (const GameInfo& info : gameCatalog()) {
        // The match is exact and respects case, so "war" is found and "War" gives no value.
        if (info.id == id)
            return info;
    }
    return std::nullopt;
}

InsertionOrderedMap<QList<GameInfo>> gamesByCategory()
{
    InsertionOrderedMap<QList<GameInfo>> byCategory;
    // Entering the four labels first fixes the category order apart from the catalogue's. They
    // must equal the category texts of the entries; a misspelt label would leave an empty group
    // behind.
    for (const char* label : {"Party", "Warm-up", "Randomizers", "Competitive"})
        byCategory.insert(QString::fromLatin1(label), {});
    for (const GameInfo& info : gameCatalog()) {
        QList<GameInfo> games;
        // The list found is const, so it is copied, extended and inserted again under the same
        // key, which relies on insert() replacing the old value. A category missing from the
        // labels above starts here with an empty list.
        if (const QList<GameInfo>* known = byCategory.find(info.category))
            games = *known;
        games.append(info);
        byCategory.insert(info.category, std::move(games));
    }
    return byCategory;
}

} // namespace rurevuru
