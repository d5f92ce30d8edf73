#pragma once

#include "state/provider.h"
#include "state/value.h"

#include <QDateTime>
#include <QString>
#include <map>
#include <optional>

namespace rurevuru {

class AppDatabase;
class StateContainer;

// The backup of unsent changes to offer to the signed-in account, or none. A backup is
// remembered (in the store's settings) when the session that left it ended, and offered
// whenever its account is signed in, until it is brought back or dismissed. A file that
// cannot be read as a backup (empty, cut short) is never offered: it is removed.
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
    struct Checked
    {
        qint64 size = 0;
        QDateTime modified;
        bool operator==(const Checked&) const = default;
    };

    static void forgetIn(AppDatabase& db, const QString& path);
    bool checked(const QString& path);

    StateContainer& m_container;
    // The files found readable as backups, as they were then.
    std::map<QString, Checked> m_usable;
};

// The backup of unsent changes to offer to the signed-in account; read again on every
// change of the session.
extern const Provider<BackupOfferController> backupOfferProvider;

} // namespace rurevuru
