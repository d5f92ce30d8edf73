#include "data/backup/install_key.h"

#include "data/files/disk_sync.h"
#include "data/files/private_files.h"
#include "data/store/store_settings.h"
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
#include <vector>

namespace rurevuru::install_key {
namespace {

const QString fileName = QStringLiteral("install-key");
constexpr qsizetype keyBytes = 32;
constexpr qsizetype hexDigits = 2 * keyBytes;

// What the key file holds: nothing yet, a key, something read whole that is no key, or
// nothing known because it could not be read this time (the reason in both last cases).
struct Stored
{
    enum class State { missing, key, notKey, unread };
    State state = State::missing;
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
    if (!QFileInfo::exists(path))
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        // Gone since: a racing start moved it aside.
        if (!QFileInfo::exists(path))
            return {};
        return {Stored::State::unread, {}, file.errorString()};
    }
    // A little more than a key, so that a longer text is seen as one.
    const QByteArray text = file.read(hexDigits + 16).trimmed();
    if (file.error() != QFileDevice::NoError)
        return {Stored::State::unread, {}, file.errorString()};
    if (text.size() != hexDigits || !allHex(text))
        return {Stored::State::notKey,
                {},
                text.isEmpty() ? QStringLiteral("it is empty")
                               : QStringLiteral("it does not hold 64 hexadecimal digits")};
    return {Stored::State::key, QByteArray::fromHex(text), QString()};
}

QString asideName(const QString& path, int n)
{
    return path + QStringLiteral(".damaged") + (n == 1 ? QString() : QLatin1Char('-') + QString::number(n));
}

constexpr int asideNames = 100;

// Moves the damaged file out of the key's way, under a name no other file has; nothing when
// it could not be moved (gone already, moved by a start racing this one, or stuck).
std::optional<QString> moveAside(const QString& path)
{
    return disk_sync::renameToFreeName(
        path, [&path](int n) { return asideName(path, n); }, asideNames);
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
        if (stored.state == Stored::State::key)
            return stored.key;
        if (stored.state == Stored::State::unread) {
            // Held open, a disk error, a folder not there yet: the key may be whole. A new one
            // now would leave every backup signed with it unverifiable, so nothing is signed
            // this time and the next use reads it again.
            log.write(QStringLiteral("The install key could not be read (") + stored.problem +
                          QStringLiteral("); nothing is signed this time"),
                      QDir::toNativeSeparators(path));
            return {};
        }
        if (stored.state == Stored::State::notKey) {
            // Read whole, and no key: it signs nothing and verifies nothing, for good. It goes
            // aside (kept, not deleted, and still read when a backup is verified) and a new
            // one takes its place.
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

std::vector<QByteArray> earlierInFolder(const QString& folder)
{
    std::vector<QByteArray> keys;
    if (folder.isEmpty())
        return keys;
    const QString path = QDir(folder).filePath(fileName);
    for (int n = 1; n <= asideNames; ++n) {
        const Stored stored = readKey(asideName(path, n));
        if (stored.state == Stored::State::key)
            keys.push_back(stored.key);
    }
    return keys;
}

std::vector<QByteArray> allOf(const AppDatabase& db)
{
    SystemDevLog log;
    std::vector<QByteArray> keys;
    const QString path = storeFilePath(db);
    if (path.isEmpty())
        return keys;
    const QString folder = QFileInfo(path).absolutePath();
    if (QByteArray key = inFolder(folder, log); !key.isEmpty())
        keys.push_back(std::move(key));
    for (QByteArray& earlier : earlierInFolder(folder))
        keys.push_back(std::move(earlier));
    return keys;
}

QByteArray of(const AppDatabase& db, DevLog& log)
{
    const QString path = storeFilePath(db);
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

bool verifyAny(const std::vector<QByteArray>& keys, const QByteArray& message, const QByteArray& signature)
{
    return std::any_of(keys.begin(), keys.end(),
                       [&](const QByteArray& key) { return verify(key, message, signature); });
}

} // namespace rurevuru::install_key
