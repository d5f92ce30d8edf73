/*
 * Forwards each character call straight to the AppDatabase the caller passes in, keeping no state
 * and adding no checks of its own. The full AppDatabase definition is needed here because the
 * header only declares the class; exceptions pass through unchanged.
 */
#include "data/store/characters.h"

#include "data/store/app_database.h"

namespace rurevuru::store {

std::optional<Character> characterByUuid(AppDatabase& db, const QString& uuid)
{
    return db.characterByUuid(uuid);
}

Character createCharacter(AppDatabase& db, bool isNpc, const QString& name, SheetData& sheet)
{
    return db.createCharacter(isNpc, name, sheet);
}

void saveCharacter(AppDatabase& db, const Character& character, const SheetData& sheet)
{
    db.saveCharacter(character, sheet);
}

void toggleFavorite(AppDatabase& db, const Character& character)
{
    db.toggleFavorite(character);
}

void archiveCharacter(AppDatabase& db, const Character& character, bool archived)
{
    db.archiveCharacter(character, archived);
}

std::unique_ptr<LiveQuery<std::vector<Character>>> watchCharacters(AppDatabase& db, bool npcs)
{
    return db.watchCharacters(npcs);
}

bool readCharactersAhead(AppDatabase& db, int rows)
{
    return db.readCharactersAhead(rows);
}

std::unique_ptr<LiveQuery<std::vector<Character>>> watchArchivedCharacters(AppDatabase& db, bool npcs)
{
    return db.watchArchivedCharacters(npcs);
}

// Absence has two levels: hasResult() is false until the first load, while a delivered result may
// itself be an empty optional.
std::unique_ptr<LiveQuery<std::optional<Character>>> watchCharacter(AppDatabase& db, const QString& uuid)
{
    return db.watchCharacter(uuid);
}

} // namespace rurevuru::store
