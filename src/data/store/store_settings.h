#pragma once

#include <QString>

namespace rurevuru {

class AppDatabase;

// The store's settings and the path of its file, for code that needs nothing else of the
// store: such code does not include the store's header, so a change to it leaves that code
// alone. Each does what the store's member of the same purpose does.
QString storedSetting(AppDatabase& db, const QString& key, const QString& fallback = QString());
void storeSetting(AppDatabase& db, const QString& key, const QString& value);
QString storeFilePath(const AppDatabase& db);

} // namespace rurevuru
