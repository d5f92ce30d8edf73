#include "state/unsent_changes_backup.h"

#include "data/app_database.h"
#include "data/json_io.h"
#include "data/sqlite_statement.h"
#include "platform/file_dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace rurevuru::unsent_changes_backup {

namespace {

// The bundle is made without asking anyone where to put it.
class NoDialogs final : public FileDialogs
{
public:
    std::optional<QString> saveFile(const QString&, const QString&, const QStringList&) override
    {
        return std::nullopt;
    }
    std::optional<QString> openFile(const QString&, const QStringList&) override { return std::nullopt; }
};

template <typename Record> std::vector<Record> everyRow(AppDatabase& db, const char* sql)
{
    std::vector<Record> records;
    Statement statement(db.ready(), sql);
    for (const RowMap& row : statement.all())
        records.push_back(Record::fromMap(row));
    return records;
}

} // namespace

std::optional<QString> writeIfUnsent(AppDatabase& db)
{
    if (db.pendingOutbox().empty())
        return std::nullopt;
    NoDialogs dialogs;
    const Json bundle =
        JsonIo(db, dialogs)
            .bundle(everyRow<Character>(db, "SELECT * FROM characters ORDER BY id"),
                    everyRow<Campaign>(db, "SELECT * FROM campaigns ORDER BY id"),
                    everyRow<CampaignMember>(db, "SELECT * FROM campaign_members ORDER BY id"),
                    everyRow<Npc>(db, "SELECT * FROM npcs ORDER BY id"));
    const QString folder = QFileInfo(db.filePath()).dir().filePath(QStringLiteral("backups"));
    const QString path = folder + QStringLiteral("/unsent-changes-") +
                         db.clock().utcNow().toIso().left(19).replace(QLatin1Char(':'), QLatin1Char('-')) +
                         QStringLiteral(".json");
    QSaveFile file(path);
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) ||
        file.write(QByteArray::fromStdString(json::dumpPretty(bundle))) < 0 || !file.commit())
        throw JsonIoError("Could not write " + path.toStdString() + ": " + file.errorString().toStdString());
    return path;
}

} // namespace rurevuru::unsent_changes_backup
