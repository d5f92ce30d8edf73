#include "state/backup_offer_controller.h"

#include "data/backup/unsent_changes.h"
#include "data/files/private_files.h"
#include "data/json/json_util.h"
#include "data/store/futures.h"
#include "data/store/rows_changed_here.h"
#include "data/store/store_settings.h"
#include "platform/dev_log.h"
#include "platform/timestamp.h"
#include "state/session_providers.h"
#include "state/session_seams.h"
#include "state/state_container.h"
#include "state/store_providers.h"

#include <QDir>
#include <QFileInfo>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <set>

namespace rurevuru {
namespace {

using unsent_changes_backup::FileRead;

Json listIn(AppDatabase& db, const QString& key)
{
    const std::optional<Json> stored = json::tryParse(storedSetting(db, key));
    return stored && stored->is_array() ? *stored : Json::array();
}

// True when backup `a` was taken before `b`: by the time each says, else by name (which
// holds the time it was written).
bool takenBefore(const QString& aPath, const FileRead& a, const QString& bPath, const FileRead& b)
{
    const std::optional<Timestamp> at = Timestamp::parse(a.capturedAt);
    const std::optional<Timestamp> bt = Timestamp::parse(b.capturedAt);
    if (at && bt && *at != *bt)
        return *at < *bt;
    return aPath < bPath;
}

} // namespace

const QString BackupOfferController::offersKey = QStringLiteral("unsent_changes_backups");
const QString BackupOfferController::settledKey = QStringLiteral("unsent_changes_backups_settled");

const Provider<BackupFileReader> backupFileReaderProvider("backupFileReaderProvider", [](StateContainer&) {
    return std::make_unique<BackupFileReader>();
});

const Provider<BackupOfferController> backupOfferProvider("backupOfferProvider", [](StateContainer& c) {
    return std::make_unique<BackupOfferController>(c);
});

BackupOfferController::BackupOfferController(StateContainer& container) : m_container(container)
{
    connect(&container.read(authProvider), &StateValue::changed, this, [this] { refresh(); });
    refresh();
}

void BackupOfferController::remember(AppDatabase& db, const QString& path, const QString& account)
{
    if (path.isEmpty() || account.isEmpty())
        return;
    Json offers = listIn(db, offersKey);
    Json offer = Json::object();
    offer["path"] = json::fromQString(path);
    offer["account"] = json::fromQString(account);
    offers.push_back(std::move(offer));
    storeSetting(db, offersKey, json::dumpCompactQ(offers));
}

void BackupOfferController::forget(const QString& path)
{
    AppDatabase& db = m_container.read(databaseProvider).get();
    forgetIn(db, path);
    Json settled = listIn(db, settledKey);
    settled.push_back(json::fromQString(path));
    storeSetting(db, settledKey, json::dumpCompactQ(settled));
    if (get() == path)
        set(offerFor(db, unsent_changes::signedInAccount(db)));
}

void BackupOfferController::forgetIn(AppDatabase& db, const QString& path)
{
    Json kept = Json::array();
    for (const Json& offer : listIn(db, offersKey)) {
        if (json::stringOr(json::member(offer, "path")) != path)
            kept.push_back(offer);
    }
    storeSetting(db, offersKey, json::dumpCompactQ(kept));
}

QString BackupOfferController::takeNotice()
{
    return std::exchange(m_notice, QString());
}

QFuture<void> BackupOfferController::refresh()
{
    auto finished = std::make_shared<QPromise<void>>();
    finished->start();
    m_waiting.push_back(finished);
    // One read at a time: two would move the same files. A change during a read is read
    // again after it.
    if (m_scanning)
        m_again = true;
    else
        startScan();
    return finished->future();
}

void BackupOfferController::startScan()
{
    m_scanning = true;
    m_again = false;
    QString folder;
    unsent_changes_backup::FileReader read;
    try {
        folder = unsent_changes_backup::folderOf(m_container.read(databaseProvider).get());
        read = m_container.read(backupFileReaderProvider).read();
    } catch (...) {
        // A store that cannot be found offers nothing.
    }
    // A backup holds every record of the account: it is read off the interface thread.
    QFuture<Scan> scanned =
        QtConcurrent::run([folder, known = m_files, read] { return scan(folder, known, read); });
    futures::onSettled(scanned, this, [this, answered = std::exchange(m_waiting, {})](QFuture<Scan> done) {
        try {
            apply(done.takeResult());
        } catch (...) {
            // Nothing read, nothing offered anew; the next change of the session reads again.
        }
        for (const std::shared_ptr<QPromise<void>>& promise : answered)
            promise->finish();
        m_scanning = false;
        if (m_again)
            startScan();
    });
}

BackupOfferController::Scan BackupOfferController::scan(const QString& folder, Files known,
                                                        const unsent_changes_backup::FileReader& read)
{
    Scan found;
    if (folder.isEmpty() || !read || !QFileInfo(folder).isDir())
        return found;
    private_files::removeStalePartials(folder);
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("unsent-changes-*.json")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& info : files) {
        const QString path = info.absoluteFilePath();
        Seen seen{info.size(), info.lastModified(), {}};
        const auto before = known.find(path);
        if (before != known.end() && before->second.size == seen.size &&
            before->second.modified == seen.modified && before->second.read.state == FileRead::State::backup)
            seen.read = before->second.read;
        else
            seen.read = unsent_changes_backup::readFile(path, read);
        if (seen.read.state == FileRead::State::notBackup) {
            // Read whole, and no backup: it can never be brought back as it is, and is kept.
            if (const std::optional<QString> moved = unsent_changes_backup::moveUnreadable(path)) {
                found.movedAside << *moved;
                continue;
            }
        } else if (seen.read.state == FileRead::State::unread &&
                   (before == known.end() || before->second.read.state != FileRead::State::unread)) {
            // Logged when it starts failing, not at every read that fails again.
            found.notReadable << path + QStringLiteral(": ") + seen.read.problem;
        }
        found.files.emplace(path, std::move(seen));
    }
    return found;
}

void BackupOfferController::apply(Scan found)
{
    m_files = std::move(found.files);
    std::optional<QString> offered;
    try {
        AppDatabase& db = m_container.read(databaseProvider).get();
        DevLog& log = m_container.read(sessionSeamsProvider).log();
        for (const QString& line : found.notReadable)
            log.write(
                QStringLiteral("A backup of unsent changes could not be read; it stays and is read again "
                               "at the next sign-in"),
                line);
        if (!found.movedAside.isEmpty()) {
            for (const QString& moved : found.movedAside)
                log.write(QStringLiteral("A backup of unsent changes that holds none was moved aside"),
                          moved);
            const QString where =
                QDir::toNativeSeparators(QFileInfo(found.movedAside.front()).absolutePath());
            const QString told =
                found.movedAside.size() == 1
                    ? QStringLiteral("A backup of unsent changes was empty or damaged and cannot be "
                                     "brought back; it was moved to %1.")
                          .arg(where)
                    : QStringLiteral("%1 backups of unsent changes were empty or damaged and cannot be "
                                     "brought back; they were moved to %2.")
                          .arg(found.movedAside.size())
                          .arg(where);
            m_notice = m_notice.isEmpty() ? told : m_notice + QLatin1Char(' ') + told;
        }
        offered = offerFor(db, unsent_changes::signedInAccount(db));
    } catch (...) {
        // A store that cannot be read offers nothing; the files stay where they are.
    }
    if (offered != get() || !m_notice.isEmpty())
        set(offered);
}

// The newest backup to offer the account, of those read as backups.
std::optional<QString> BackupOfferController::offerFor(AppDatabase& db, const QString& account) const
{
    if (account.isEmpty())
        return std::nullopt;
    std::set<QString> remembered;
    for (const Json& offer : listIn(db, offersKey)) {
        if (json::stringOr(json::member(offer, "account")) == account)
            remembered.insert(json::stringOr(json::member(offer, "path")));
    }
    std::set<QString> settled;
    for (const Json& path : listIn(db, settledKey))
        settled.insert(json::stringOr(path));
    const QString current = rows_changed_here::currentDataId(db);
    const std::map<QString, bool> retired = rows_changed_here::retiredDataIds(db);
    // The last backup taken before each clear: the one that clear relied on.
    std::map<QString, Files::const_iterator> lastOf;
    for (auto file = m_files.cbegin(); file != m_files.cend(); ++file) {
        const FileRead& read = file->second.read;
        if (read.state != FileRead::State::backup || read.dataId.isEmpty())
            continue;
        const auto [last, added] = lastOf.emplace(read.dataId, file);
        if (!added && takenBefore(last->second->first, last->second->second.read, file->first, read))
            last->second = file;
    }
    const auto offerable = [&](Files::const_iterator file) {
        const FileRead& read = file->second.read;
        if (read.state != FileRead::State::backup || settled.count(file->first) != 0)
            return false;
        if (read.account != account && !(read.account.isEmpty() && remembered.count(file->first) != 0))
            return false;
        // Written before backups said which store contents they came from: offered while
        // remembered, as then.
        if (read.dataId.isEmpty())
            return remembered.count(file->first) != 0;
        // Its changes are still here (no clear came after it): the store sends them itself.
        if (read.dataId == current)
            return false;
        const auto clear = retired.find(read.dataId);
        if (clear == retired.end())
            return true; // a clear this store no longer knows of (another store, or long ago)
        // That clear removed nothing unsent, or a later backup of the same changes stands for it.
        return clear->second && lastOf.at(read.dataId) == file;
    };
    std::optional<Files::const_iterator> newest;
    for (auto file = m_files.cbegin(); file != m_files.cend(); ++file) {
        if (offerable(file) && (!newest || takenBefore((*newest)->first, (*newest)->second.read, file->first,
                                                       file->second.read)))
            newest = file;
    }
    return newest ? std::optional<QString>((*newest)->first) : std::nullopt;
}

} // namespace rurevuru
