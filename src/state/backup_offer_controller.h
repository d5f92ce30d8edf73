#pragma once

#include "state/provider.h"
#include "state/value.h"

#include <QString>
#include <optional>

namespace rurevuru {

class AppDatabase;
class StateContainer;

// The backup of unsent changes to offer to the signed-in account, or none. A backup is
// remembered (in the store's settings) when the session that left it ended, and offered
// whenever its account is signed in, until it is brought back or dismissed.
class BackupOfferController final : public Value<std::optional<QString>>
{
public:
    static const QString offersKey; // "unsent_changes_backups"

    explicit BackupOfferController(StateContainer& container);

    // Remembers the backup written for the account; offered once that account signs in.
    static void remember(AppDatabase& db, const QString& path, const QString& account);

    // Offers the path no longer (brought back, or dismissed). A failed write reaches the
    // caller and leaves the offer.
    void forget(const QString& path);

    // Reads the offers again for the account signed in now.
    void refresh();

private:
    StateContainer& m_container;
};

// The backup of unsent changes to offer to the signed-in account; read again on every
// change of the session.
extern const Provider<BackupOfferController> backupOfferProvider;

} // namespace rurevuru
