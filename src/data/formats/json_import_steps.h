#pragma once

#include "data/backup/unsent_changes.h"
#include "data/formats/json_io.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace rurevuru {

class AppDatabase;

// What an import did, with what a backup of unsent changes adds to it.
struct ImportReport : ImportResult
{
    // Records and rows of such a backup left as they are because they are newer here.
    int keptNewer = 0;
    // Records and rows of such a backup that stayed deleted: deleted here, or by a newer
    // backup brought back, after it was taken.
    int stayedDeleted = 0;
    // What of such a backup could not be applied, each named.
    QStringList notApplied;
    // The file holds unsent changes of the signed-in account that could not be verified as
    // written by this install (changed since, or written by another install): the records
    // its changes save were imported as copies instead.
    bool unsignedBackup = false;

    // ImportResult's message, with what was kept, what could not be applied, and why a
    // backup was imported as copies.
    QString message() const;
};

// What an import needs from the store, read on the interface thread before the file is
// read on a worker.
struct ImportContext
{
    // The signed-in account; empty when nobody is.
    QString account;
    // The keys this install signed with, the current one first (install_key::allOf); none
    // when there is none.
    std::vector<QByteArray> installKeys;
};

// A file read and checked, not yet written: reading and checking need no database, so a
// large file is prepared on a worker and only written on the interface thread.
struct PreparedImport
{
    // Set when nothing is to be written: the file was refused, or holds no records.
    std::optional<ImportReport> outcome;
    // The bundle whose records are imported as copies (empty when changes are put back).
    Json root;
    // Set when the file is a backup of unsent changes that this install wrote for the
    // signed-in account: its changes are put back instead of copies made.
    std::optional<unsent_changes::Prepared> unsent;
    // It names the signed-in account but its signature does not hold: only the records its
    // changes save are imported, as copies (root holds only those).
    bool unsignedBackup = false;
    // The signed-in account the backup names, when it names it: applying it checks that
    // this account is still the one signed in.
    QString account;
    // How many records importing root makes.
    int copies = 0;

    bool putsBack() const { return unsent.has_value(); }
    // A backup of the signed-in account is written only once the user agreed to it.
    bool asksFirst() const { return putsBack() || (unsignedBackup && copies > 0); }
};

// The import in steps, for a screen that reads the file on a worker and asks before a
// backup's changes are put back: the context (interface thread), the file read and checked
// (any thread), then everything written in one transaction (interface thread). JsonIo's
// importFile and importText run all three without asking.
namespace json_import {

ImportContext contextOf(AppDatabase& db);
PreparedImport prepareFile(const QString& path, const ImportContext& context);
PreparedImport prepareText(const QString& text, const ImportContext& context);
ImportReport apply(AppDatabase& db, const PreparedImport& prepared);
// All three at once.
ImportReport importText(AppDatabase& db, const QString& text);

} // namespace json_import
} // namespace rurevuru
