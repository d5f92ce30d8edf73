#pragma once

#include "state/provider.h"
#include "state/unsent_changes_backup.h"
#include "state/value.h"

#include <QDateTime>
#include <QFuture>
#include <QPromise>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace rurevuru {

class AppDatabase;
class StateContainer;

// How the backups are read: the disk (the default), or what a test hands in through
// StateContainer::override.
class BackupFileReader final : public StateValue
{
public:
    explicit BackupFileReader(unsent_changes_backup::FileReader read = unsent_changes_backup::readFromDisk)
        : m_read(std::move(read))
    {}
    const unsent_changes_backup::FileReader& read() const { return m_read; }

private:
    unsent_changes_backup::FileReader m_read;
};
extern const Provider<BackupFileReader> backupFileReaderProvider;

// The backup of unsent changes to offer to the signed-in account, or none. The backups
// folder is read on a worker whenever the session changes; a backup is offered to the
// account it names, newest first, until it is brought back or dismissed. One whose changes
// are still in the store (no clear came after it), or that a later backup of the same
// changes stands for, is not offered. A file is never deleted here: one read whole that is
// no backup (empty, cut short) is moved into "backups/unreadable" and the user told once;
// one that could not be read this time stays and is read again at the next change.
class BackupOfferController final : public Value<std::optional<QString>>
{
public:
    static const QString offersKey;  // "unsent_changes_backups": remembered for an account
    static const QString settledKey; // "unsent_changes_backups_settled": brought back or dismissed

    explicit BackupOfferController(StateContainer& container);

    // Remembers the backup written for the account; offered once that account signs in.
    static void remember(AppDatabase& db, const QString& path, const QString& account);

    // Offers the path no longer (brought back, or dismissed). A failed write reaches the
    // caller and leaves the offer.
    void forget(const QString& path);

    // Reads the backups folder again for the account signed in now; finished once the offer
    // is set from what was read.
    QFuture<void> refresh();

    // What was moved aside since the last call, for the user (once); empty when nothing was.
    QString takeNotice();

private:
    struct Seen
    {
        qint64 size = 0;
        QDateTime modified;
        unsent_changes_backup::FileRead read;
    };
    using Files = std::map<QString, Seen>;
    struct Scan
    {
        Files files;
        QStringList movedAside;  // where they went
        QStringList notReadable; // path: why
    };

    void startScan();
    static Scan scan(const QString& folder, Files known, const unsent_changes_backup::FileReader& read);
    static void forgetIn(AppDatabase& db, const QString& path);
    void apply(Scan scan);
    std::optional<QString> offerFor(AppDatabase& db, const QString& account) const;

    StateContainer& m_container;
    // What the last read found, by path: read again only once a file changed.
    Files m_files;
    bool m_scanning = false;
    bool m_again = false;
    std::vector<std::shared_ptr<QPromise<void>>> m_waiting; // answered by the next read
    QString m_notice;
};

// The backup of unsent changes to offer to the signed-in account; read again on every
// change of the session.
extern const Provider<BackupOfferController> backupOfferProvider;

} // namespace rurevuru
