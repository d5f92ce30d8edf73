#pragma once

#include "data/store/live_query.h"
#include "data/store/models.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace rurevuru {

class AppDatabase;
class SheetData;

// The store's calls for characters, for code that needs nothing else of the store: such code
// does not include the store's header, so a change to it (or to another area's calls) leaves
// that code alone. Each does what the store's member of the same name does.
namespace store {

std::optional<Character> characterByUuid(AppDatabase& db, const QString& uuid);
Character createCharacter(AppDatabase& db, bool isNpc, const QString& name, SheetData& sheet);
void saveCharacter(AppDatabase& db, const Character& character, const SheetData& sheet);
void toggleFavorite(AppDatabase& db, const Character& character);
void archiveCharacter(AppDatabase& db, const Character& character, bool archived = true);
std::unique_ptr<LiveQuery<std::vector<Character>>> watchCharacters(AppDatabase& db, bool npcs = false);
bool readCharactersAhead(AppDatabase& db, int rows);
std::unique_ptr<LiveQuery<std::vector<Character>>> watchArchivedCharacters(AppDatabase& db,
                                                                           bool npcs = false);
std::unique_ptr<LiveQuery<std::optional<Character>>> watchCharacter(AppDatabase& db, const QString& uuid);

} // namespace store
} // namespace rurevuru
