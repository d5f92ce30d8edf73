#include "state/backup_offer_controller.h"

#include "data/store/app_database.h"
#include "data/json/json_util.h"
#include "data/backup/unsent_changes.h"
#include "state/session_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "state/unsent_changes_backup.h"

#include <QFile>
#include <QFileInfo>

namespace rurevuru {
namespace {

Json offersIn(AppDatabase& db)
{
    const std::optional<Json> stored = json::tryParse(db.getSetting(BackupOfferController::offersKey));
    return stored && stored->is_array() ? *stored : Json::array();
}

} // namespace

const QString BackupOfferController::offersKey = QStringLiteral("unsent_changes_backups");

const Provider<BackupOfferController> backupOfferProvider("backupOfferProvider", [](StateContainer& c) {
    return std::make_unique<BackupOfferController>(c);
});

BackupOfferController::BackupOfferController(StateContainer& container) : m_container(container)
{
    try {
        unsent_changes_backup::removeUnusable(container.read(databaseProvider).get());
    } catch (...) {
        // What cannot be cleaned now is never offered all the same.
    }
    connect(&container.read(authProvider), &StateValue::changed, this, [this] { refresh(); });
    refresh();
}

void BackupOfferController::remember(AppDatabase& db, const QString& path, const QString& account)
{
    if (path.isEmpty() || account.isEmpty())
        return;
    Json offers = offersIn(db);
    Json offer = Json::object();
    offer["path"] = json::fromQString(path);
    offer["account"] = json::fromQString(account);
    offers.push_back(std::move(offer));
    db.setSetting(offersKey, json::dumpCompactQ(offers));
}

void BackupOfferController::forget(const QString& path)
{
    forgetIn(m_container.read(databaseProvider).get(), path);
    refresh();
}

void BackupOfferController::forgetIn(AppDatabase& db, const QString& path)
{
    Json kept = Json::array();
    for (const Json& offer : offersIn(db)) {
        if (json::stringOr(json::member(offer, "path")) != path)
            kept.push_back(offer);
    }
    db.setSetting(offersKey, json::dumpCompactQ(kept));
}

// A file is read whole once while it stays as it was, not at every change of the session.
bool BackupOfferController::checked(const QString& path)
{
    const QFileInfo info(path);
    const Checked seen{info.size(), info.lastModified()};
    if (const auto found = m_usable.find(path); found != m_usable.end() && found->second == seen)
        return true;
    if (!unsent_changes_backup::usable(path))
        return false;
    m_usable[path] = seen;
    return true;
}

void BackupOfferController::refresh()
{
    std::optional<QString> offered;
    try {
        AppDatabase& db = m_container.read(databaseProvider).get();
        const QString account = unsent_changes::signedInAccount(db);
        if (!account.isEmpty()) {
            // The newest backup of this account that is still on disk and can be read.
            QStringList unusable;
            for (const Json& offer : offersIn(db)) {
                const QString path = json::stringOr(json::member(offer, "path"));
                if (json::stringOr(json::member(offer, "account")) != account || !QFileInfo(path).isFile())
                    continue;
                if (checked(path))
                    offered = path;
                else
                    unusable << path;
            }
            for (const QString& path : unusable) {
                QFile::remove(path);
                forgetIn(db, path);
            }
        }
    } catch (...) {
        // A store that cannot be read offers nothing; the file stays where it is.
    }
    if (offered != get())
        set(offered);
}

} // namespace rurevuru
