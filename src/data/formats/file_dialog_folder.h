#pragma once

#include <QString>
#include <QStringList>

namespace rurevuru {

class AppDatabase;

// The folder a file picker opens in: the folder of the file the user picked last, kept in
// the settings store so that it outlives a restart, else the first of the fallbacks that
// exists (Documents, then home). A remembered folder that has gone since is passed over.
class FileDialogFolder
{
public:
    // The setting that holds the last folder; it stays on this machine.
    static constexpr const char* kSettingKey = "last_file_folder";

    explicit FileDialogFolder(AppDatabase& db, QStringList fallbacks = standardFallbacks());

    // The user's Documents folder and home folder, in that order.
    static QStringList standardFallbacks();

    // Where the next picker starts; empty only when no candidate exists at all.
    QString start() const;
    // Where a save picker starts with its suggested file name: that name inside start(),
    // or the name alone when it is already a path of its own.
    QString startFor(const QString& suggestedName) const;
    // Keeps the folder of a file the user picked (to open or to save).
    void remember(const QString& pickedPath);

private:
    AppDatabase& m_db;
    QStringList m_fallbacks;
};

} // namespace rurevuru
