#include "state/backup_offer_controller.h"

#include "data/app_database.h"
#include "data/json_util.h"
#include "data/unsent_changes.h"
#include "state/session_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"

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
    container.read(databaseProvider);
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
    AppDatabase& db = m_container.read(databaseProvider).get();
    Json kept = Json::array();
    for (const Json& offer : offersIn(db)) {
        if (json::stringOr(json::member(offer, "path")) != path)
            kept.push_back(offer);
    }
    db.setSetting(offersKey, json::dumpCompactQ(kept));
    refresh();
}

void BackupOfferController::refresh()
{
    std::optional<QString> offered;
    try {
        AppDatabase& db = m_container.read(databaseProvider).get();
        const QString account = unsent_changes::signedInAccount(db);
        if (!account.isEmpty()) {
            // The newest backup of this account that is still on disk.
            for (const Json& offer : offersIn(db)) {
                const QString path = json::stringOr(json::member(offer, "path"));
                if (json::stringOr(json::member(offer, "account")) == account && QFileInfo(path).isFile())
                    offered = path;
            }
        }
    } catch (...) {
        // A store that cannot be read offers nothing; the file stays where it is.
    }
    if (offered != get())
        set(offered);
}

} // namespace rurevuru
