#include "data/backup/install_key.h"

#include "data/store/app_database.h"
#include "data/files/disk_sync.h"
#include "data/files/private_files.h"
#include "platform/constant_time.h"
#include "platform/dev_log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <algorithm>
#include <optional>

namespace rurevuru::install_key {
namespace {

const QString fileName = QStringLiteral("install-key");
constexpr qsizetype keyBytes = 32;
constexpr qsizetype hexDigits = 2 * keyBytes;

// What the key file holds: nothing yet, a key, or something that is no key (the reason).
struct Stored
{
    bool exists = false;
    QByteArray key;
    QString problem;
};

bool allHex(const QByteArray& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

Stored readKey(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return {true, {}, QStringLiteral("it cannot be read: ") + file.errorString()};
    // A little more than a key, so that a longer text is seen as one.
    const QByteArray text = file.read(hexDigits + 16).trimmed();
    if (text.size() != hexDigits || !allHex(text))
        return {true,
                {},
                text.isEmpty() ? QStringLiteral("it is empty")
                               : QStringLiteral("it does not hold 64 hexadecimal digits")};
    return {true, QByteArray::fromHex(text), QString()};
}

// Moves the damaged file out of the key's way, under a name no other file has; nothing when
// it could not be moved (gone already, moved by a start racing this one, or stuck).
std::optional<QString> moveAside(const QString& path)
{
    for (int n = 1; n <= 100; ++n) {
        const QString aside =
            path + QStringLiteral(".damaged") + (n == 1 ? QString() : QLatin1Char('-') + QString::number(n));
        switch (disk_sync::renameNew(path, aside)) {
        case disk_sync::Moved::done:
            disk_sync::syncFolder(QFileInfo(path).absolutePath());
            return aside;
        case disk_sync::Moved::taken:
            continue;
        case disk_sync::Moved::failed:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

QByteArray newKey()
{
    QByteArray key(keyBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(key.data()), keyBytes / 4);
    return key;
}

} // namespace

QByteArray inFolder(const QString& folder, DevLog& log)
{
    if (folder.isEmpty())
        return {};
    const QString path = QDir(folder).filePath(fileName);
    // A start racing this one may make the key, or move a damaged one aside, between two
    // steps here: each turn reads again what is there now.
    for (int turn = 0; turn < 4; ++turn) {
        const Stored stored = readKey(path);
        if (!stored.key.isEmpty())
            return stored.key;
        if (stored.exists) {
            // A key that cannot be read signs nothing and verifies nothing, for good: it
            // goes aside (kept, not deleted) and a new one takes its place. Backups signed
            // with the old one can no longer be verified here.
            const std::optional<QString> aside = moveAside(path);
            if (!aside && QFileInfo::exists(path)) {
                log.write(QStringLiteral("The install key is damaged (") + stored.problem +
                              QStringLiteral(") and could not be moved aside; nothing is signed"),
                          QDir::toNativeSeparators(path));
                return {};
            }
            if (aside)
                log.write(QStringLiteral("The install key was damaged (") + stored.problem +
                              QStringLiteral("); it was moved to ") + QDir::toNativeSeparators(*aside) +
                              QStringLiteral(" and a new key was made"),
                          QString());
            continue;
        }
        // Written beside its place and given its name in one step: never seen half-written.
        // A name already taken means a racing start made its key first, which is read next.
        const QByteArray key = newKey();
        const private_files::Written written = private_files::writeNewAt(path, key.toHex() + '\n');
        if (written == private_files::Written::written)
            return key;
        if (written == private_files::Written::failed) {
            log.write(QStringLiteral("The install key could not be made; nothing is signed"),
                      QDir::toNativeSeparators(path));
            return {};
        }
    }
    return {};
}

QByteArray of(const AppDatabase& db, DevLog& log)
{
    const QString path = db.filePath();
    return path.isEmpty() ? QByteArray() : inFolder(QFileInfo(path).absolutePath(), log);
}

QByteArray of(const AppDatabase& db)
{
    SystemDevLog log;
    return of(db, log);
}

QByteArray sign(const QByteArray& key, const QByteArray& message)
{
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256).toHex();
}

bool verify(const QByteArray& key, const QByteArray& message, const QByteArray& signature)
{
    if (key.isEmpty())
        return false;
    return constantTimeEquals(sign(key, message), signature);
}

} // namespace rurevuru::install_key
