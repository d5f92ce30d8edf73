/*
 * Publishes the store's characters and NPCs as stream values. Characters come from two list
 * queries, one for current and one for archived rows, whose boolean splits player characters from
 * NPC sheets; plain NPCs are a separate row type with their own two queries. The last provider
 * follows one character by uuid.
 */
#include "state/character_providers.h"

#include "data/store/characters.h"
#include "data/store/npcs.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "state/store_stream.h"

namespace rurevuru {

const Provider<StreamValue<std::vector<Character>>> charactersProvider(
    "charactersProvider",
    [](StateContainer& c) {
        // False selects player characters; the same query with true feeds sheetNpcsProvider, so
        // the flag alone tells the two lists apart.
        return storeStream<std::vector<Character>>(
            c, [](AppDatabase& db) { return store::watchCharacters(db, false); });
    },
    Keep::whileWatched);

const Provider<StreamValue<std::vector<Character>>> sheetNpcsProvider(
    "sheetNpcsProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<Character>>(
            c, [](AppDatabase& db) { return store::watchCharacters(db, true); });
    },
    Keep::whileWatched);

const Provider<StreamValue<std::vector<Character>>> archivedCharactersProvider(
    "archivedCharactersProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<Character>>(
            c, [](AppDatabase& db) { return store::watchArchivedCharacters(db, false); });
    },
    Keep::whileWatched);

const Provider<StreamValue<std::vector<Character>>> archivedNpcSheetsProvider(
    "archivedNpcSheetsProvider",
    [](StateContainer& c) {
        // True again means NPC sheets; both lists have the same type, so a swapped flag would
        // still compile and show player characters here.
        return storeStream<std::vector<Character>>(
            c, [](AppDatabase& db) { return store::watchArchivedCharacters(db, true); });
    },
    Keep::whileWatched);

const Provider<StreamValue<std::vector<Npc>>> npcsProvider(
    "npcsProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<Npc>>(c, [](AppDatabase& db) { return store::watchNpcs(db); });
    },
    Keep::whileWatched);

const Provider<StreamValue<std::vector<Npc>>> archivedNpcsProvider(
    "archivedNpcsProvider",
    [](StateContainer& c) {
        return storeStream<std::vector<Npc>>(c, [](AppDatabase& db) { return store::watchArchivedNpcs(db); });
    },
    Keep::whileWatched);

const Family<StreamValue<std::optional<Character>>, QString>
    characterProvider("characterProvider", [](StateContainer& c, const QString& uuid) {
        // The lambda holds its own copy of the uuid, as the parameter is only a reference to the
        // family's key.
        return storeStream<std::optional<Character>>(
            c, [uuid](AppDatabase& db) { return store::watchCharacter(db, uuid); });
    });

} // namespace rurevuru
