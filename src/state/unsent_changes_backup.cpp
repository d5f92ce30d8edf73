/*
 * Writes the work still waiting in the outbox to a JSON file beside the store, and reads such
 * files back far enough to tell what they are. Writing captures the outbox first and stops if
 * there is nothing; otherwise it bundles all records, adds the sessions and the signed capture,
 * and picks a file name that is free. Reading sorts a file into unopened, not a backup, or backup
 * with its account and details. A file that is no use can be moved aside rather than deleted.
 */
#include "state/unsent_changes_backup.h"

#include "data/backup/install_key.h"
#include "data/backup/unsent_changes.h"
#include "data/files/disk_sync.h"
#include "data/files/private_files.h"
#include "data/formats/json_io.h"
#include "data/store/connection.h"
#include "data/store/sqlite_statement.h"
#include "data/store/store_settings.h"
#include "platform/dev_log.h"
#include "platform/file_dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rurevuru::unsent_changes_backup {

namespace {

// The bundle is made without asking anyone where to put it.
class NoDialogs final : public FileDialogs
{
public:
    // No path is the answer of a dialog that was dismissed, so nothing can be saved through this
    // object.
    std::optional<QString> saveFile(const QString&, const QString&, const QStringList&) override
    {
        return std::nullopt;
    }
    std::optional<QString> openFile(const QString&, const QStringList&) override { return std::nullopt; }
};

// Record needs a static fromMap that takes a row. The rows keep the order the SQL gives them.
template <typename Record> std::vector<Record> everyRow(AppDatabase& db, const char* sql)
{
    std::vector<Record> records;
    Statement statement(store::connection(db), sql);
    for (const RowMap& row : statement.all())
        records.push_back(Record::fromMap(row));
    return records;
}

// An SQL null stays a JSON null, so it can be told from an empty text.
Json textOrNull(const SqlValue& value)
{
    return value.isNull() ? Json() : json::fromQString(value.textForm());
}

// The sessions in the keys the import reads, so that the file also imports as copies
// into another account.
Json sessionList(AppDatabase& db)
{
    Json list = Json::array();
    Statement statement(store::connection(db),
                        "SELECT uuid, title, starts_at, ends_at, campaign_uuid, notes, gm_notes "
                        "FROM calendar_sessions ORDER BY id");
    for (const RowMap& row : statement.all()) {
        // Every key is written, with null for a column that has no value, so all sessions have the
        // same shape.
        Json session = Json::object();
        for (const char* key :
             {"uuid", "title", "starts_at", "ends_at", "campaign_uuid", "notes", "gm_notes"})
            session[key] = textOrNull(columnOf(row, key));
        list.push_back(std::move(session));
    }
    return list;
}

// Worked out from the store's own path: a store at /data/app/store.db has its backups in
// /data/app/backups.
QString backupFolder(const AppDatabase& db)
{
    return QFileInfo(storeFilePath(db)).dir().filePath(QStringLiteral("backups"));
}

} // namespace

QString folderOf(const AppDatabase& db)
{
    return backupFolder(db);
}

// On failure the result is empty and error holds the reason; on success error is left as it was.
// An empty file is a success with no bytes.
std::optional<QByteArray> readFromDisk(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // readAll() returns what it got even when the disk fails midway, so the error is checked
    // separately. Otherwise a failed read would pass for a file that was cut short.
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

// The reader is passed in, so the sorting does not depend on where the bytes come from. The state
// moves forward step by step, and each early return leaves the last state reached, with the reason
// in problem.
FileRead readFile(const QString& path, const FileReader& reader)
{
    FileRead found;
    const std::optional<QByteArray> bytes = reader(path, found.problem);
    // The state keeps its initial value here, and problem holds what the reader reported: the
    // content is unknown, which is not the same as a wrong content.
    if (!bytes)
        return found;
    found.state = FileRead::State::notBackup;
    if (bytes->isEmpty()) {
        found.problem = QStringLiteral("it is empty");
        return found;
    }
    const std::optional<Json> root =
        json::tryParse(std::string_view(bytes->constData(), std::size_t(bytes->size())));
    // Points into root, which therefore has to outlive every use of it below. It is null when the
    // text did not parse or is not an object.
    const Json* unsent =
        root && root->is_object() ? &json::member(*root, unsent_changes::bundleKey) : nullptr;
    if (!unsent || !unsent->is_object()) {
        found.problem = root ? QStringLiteral("it holds no unsent changes")
                             : QStringLiteral("it is cut short or is not JSON");
        return found;
    }
    found.state = FileRead::State::backup;
    found.problem.clear();
    found.account = unsent_changes::accountOf(*unsent);
    // A value that is not a string reads as an empty text, so a damaged detail does not stop the
    // file from counting as a backup.
    const auto text = [unsent](std::string_view key) {
        const Json& value = json::member(*unsent, key);
        return value.is_string() ? json::textOf(value) : QString();
    };
    found.dataId = text("data_id");
    found.capturedAt = text("captured_at");
    return found;
}

// Gives the new path, or nothing when the folder could not be made; the file then stays where it
// was.
std::optional<QString> moveUnreadable(const QString& path)
{
    const QFileInfo info(path);
    const QString aside = info.dir().filePath(QStringLiteral("unreadable"));
    if (!private_files::ensureFolder(aside))
        return std::nullopt;
    // The first name tried for 1 is the file's own; 2 turns "a.b.json" into "a.b-2.json", keeping
    // the suffix last.
    return disk_sync::renameToFreeName(path, [&info, &aside](int n) {
        return QDir(aside).filePath(n == 1 ? info.fileName()
                                           : info.completeBaseName() + QStringLiteral("-%1.").arg(n) +
                                                 info.suffix());
    });
}

std::optional<QString> writeIfUnsent(AppDatabase& db, DevLog& log)
{
    // Captured before anything else, so an empty outbox costs no bundle and leaves no file.
    std::optional<Json> unsent = unsent_changes::capture(db);
    if (!unsent)
        return std::nullopt;
    NoDialogs dialogs;
    Json bundle = JsonIo(db, dialogs)
                      .bundle(everyRow<Character>(db, "SELECT * FROM characters ORDER BY id"),
                              everyRow<Campaign>(db, "SELECT * FROM campaigns ORDER BY id"),
                              everyRow<CampaignMember>(db, "SELECT * FROM campaign_members ORDER BY id"),
                              everyRow<Npc>(db, "SELECT * FROM npcs ORDER BY id"));
    // Added by hand, since the sessions are not among the records handed to bundle().
    bundle["calendar_sessions"] = sessionList(db);
    // Signed with this install's key: only then does importing it act as the account.
    // Without a key the file still keeps the work, and imports as copies; the log says so.
    const QByteArray key = install_key::of(db, log);
    if (!key.isEmpty())
        bundle[std::string(unsent_changes::signatureKey)] =
            unsent_changes::signatureOf(*unsent, key).toStdString();
    // Moved in last: the signature above is computed from the same capture, which is empty after
    // this.
    bundle[std::string(unsent_changes::bundleKey)] = std::move(*unsent);
    const QString folder = backupFolder(db);
    // The first 19 characters reach to the second, as in 2031-04-05T06:07:08. The colons become
    // hyphens because Windows does not allow them in file names, giving
    // unsent-changes-2031-04-05T06-07-08.
    const QString stem =
        QStringLiteral("unsent-changes-") +
        store::clock(db).utcNow().toIso().left(19).replace(QLatin1Char(':'), QLatin1Char('-'));
    // Never over an earlier backup, also one written in the same second.
    const std::optional<QString> path = private_files::writeNew(
        folder, stem, QStringLiteral(".json"), QByteArray::fromStdString(json::dumpPretty(bundle)));
    // Thrown rather than returned as nothing, because nothing already means there was no unsent
    // work. A caller about to clear the data must be able to tell the two apart.
    if (!path)
        throw JsonIoError("Could not write a backup into " + QDir::toNativeSeparators(folder).toStdString());
    if (key.isEmpty())
        log.write(QStringLiteral("The backup of unsent changes was written without a signature (no install "
                                 "key): bringing it back imports its records as copies"),
                  QDir::toNativeSeparators(*path));
    return path;
}

} // namespace rurevuru::unsent_changes_backup
