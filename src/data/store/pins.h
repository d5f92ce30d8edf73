#pragma once

#include "data/store/live_query.h"
#include "data/store/models.h"
#include "data/store/pin_type.h"

#include <QString>
#include <memory>
#include <vector>

namespace rurevuru {

class AppDatabase;

// The store's calls for pins, for code that needs nothing else of the store (see
// characters.h). Each does what the store's member of the same name does.
namespace store {

void pin(AppDatabase& db, const QString& type, const QString& entityId);
void unpin(AppDatabase& db, const QString& type, const QString& entityId);
void togglePin(AppDatabase& db, const QString& type, const QString& entityId);
bool isPinned(AppDatabase& db, const QString& type, const QString& entityId);
void reorderPins(AppDatabase& db, const std::vector<EntityPin>& pins);
std::vector<EntityPin> allPins(AppDatabase& db);
std::unique_ptr<LiveQuery<std::vector<EntityPin>>> watchPins(AppDatabase& db);

} // namespace store
} // namespace rurevuru
