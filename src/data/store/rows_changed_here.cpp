#include "data/store/rows_changed_here.h"

#include "data/json/json_util.h"
#include "data/store/connection.h"
#include "data/store/sqlite_statement.h"
#include "data/store/store_settings.h"
#include "platform/timestamp.h"

#include <QUuid>

namespace rurevuru::rows_changed_here {
namespace {

// A delete is kept beside the writes of the same kind, under a kind of its own, so that
// the table needs no column for it.
QString deletedKind(const QString& kind)
{
    return kind + QStringLiteral(":deleted");
}

void write(AppDatabase& db, const QString& kind, const QString& uuid, const QString& when)
{
    const QString account = signedInAccount(db);
    Statement(store::connection(db),
              "INSERT OR REPLACE INTO rows_changed_here (kind, uuid, changed_at, account) "
              "VALUES (?, ?, ?, ?)")
        .bindAll(kind, uuid, when, account)
        .run();
}

const QString dataIdKey = QStringLiteral("account_data_id");
const QString retiredKey = QStringLiteral("account_data_cleared");
// Enough for every backup a user keeps; an identifier beyond it reads as unknown, and its
// backups are offered as they were before identifiers existed.
constexpr std::size_t retiredKept = 200;

Json retiredList(AppDatabase& db)
{
    std::optional<Json> list = json::tryParse(storedSetting(db, retiredKey));
    return list && list->is_array() ? std::move(*list) : Json::array();
}

} // namespace

QString combatantAsPulled(const QString& encounterUuid, const QString& name, const QString& sourceType,
                          const QString& sourceUuid)
{
    const QChar separator(0x1f);
    return encounterUuid + separator + name + separator + sourceType + separator + sourceUuid;
}

QString signedInAccount(AppDatabase& db)
{
    const std::optional<Json> user = json::tryParse(storedSetting(db, QStringLiteral("auth_user_json")));
    if (!user || !user->is_object())
        return QString();
    const Json& uuid = json::member(*user, "uuid");
    return uuid.is_null() ? QString() : json::textOf(uuid).trimmed();
}

void note(AppDatabase& db, const QString& kind, const QString& uuid)
{
    if (store::applyingRemote(db) || uuid.isEmpty())
        return;
    write(db, kind, uuid, store::utcNowIso(db));
}

void noteAt(AppDatabase& db, const QString& kind, const QString& uuid, const QString& when)
{
    const std::optional<Timestamp> time = Timestamp::parse(when);
    if (uuid.isEmpty() || !time)
        return;
    const std::optional<Timestamp> noted = Timestamp::parse(at(db, kind, uuid));
    if (noted && *noted >= *time)
        return; // a later one is noted already
    write(db, kind, uuid, when);
}

QString at(AppDatabase& db, const QString& kind, const QString& uuid)
{
    // A note made before notes had an account is the data's, which is the signed-in account's.
    Statement statement(store::connection(db),
                        "SELECT changed_at FROM rows_changed_here WHERE kind = ? AND uuid = ? "
                        "AND account IN (?, '')");
    statement.bindAll(kind, uuid, signedInAccount(db));
    return statement.step() ? statement.column(0).textForm() : QString();
}

void noteDeleted(AppDatabase& db, const QString& kind, const QString& uuid)
{
    note(db, deletedKind(kind), uuid);
}

void noteDeletedAt(AppDatabase& db, const QString& kind, const QString& uuid, const QString& when)
{
    noteAt(db, deletedKind(kind), uuid, when);
}

QString deletedAt(AppDatabase& db, const QString& kind, const QString& uuid)
{
    return at(db, deletedKind(kind), uuid);
}

void keepForAccount(AppDatabase& db)
{
    Statement(store::connection(db), "UPDATE rows_changed_here SET account = ? WHERE account = ''")
        .bindAll(signedInAccount(db))
        .run();
    Statement(store::connection(db), "DELETE FROM rows_changed_here WHERE account = ''").run();
}

QString dataId(AppDatabase& db)
{
    QString id = storedSetting(db, dataIdKey);
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        storeSetting(db, dataIdKey, id);
    }
    return id;
}

QString currentDataId(AppDatabase& db)
{
    return storedSetting(db, dataIdKey);
}

// Only an identifier a backup was given can be named by one, so a clear with none taken
// since the last leaves the list as it is, and the next identifier is made when a backup
// asks for it: a clear costs no read and rewrite of the list unless a backup came before.
void retireDataId(AppDatabase& db)
{
    const QString id = storedSetting(db, dataIdKey);
    if (id.isEmpty())
        return;
    Statement waiting(store::connection(db), "SELECT EXISTS (SELECT 1 FROM sync_outbox)");
    const bool changesWaited = waiting.step() && waiting.column(0).toInt() != 0;
    Json list = retiredList(db);
    Json entry = Json::object();
    entry["id"] = json::fromQString(id);
    entry["unsent"] = changesWaited;
    list.push_back(std::move(entry));
    if (list.size() > retiredKept)
        list.erase(list.begin(), list.begin() + std::ptrdiff_t(list.size() - retiredKept));
    storeSetting(db, retiredKey, json::dumpCompactQ(list));
    storeSetting(db, dataIdKey, QString());
}

std::map<QString, bool> retiredDataIds(AppDatabase& db)
{
    std::map<QString, bool> retired;
    for (const Json& entry : retiredList(db)) {
        const Json& id = json::member(entry, "id");
        const Json& unsent = json::member(entry, "unsent");
        if (id.is_string())
            retired[json::textOf(id)] = unsent.is_boolean() && unsent.get<bool>();
    }
    return retired;
}

} // namespace rurevuru::rows_changed_here
