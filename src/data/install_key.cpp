/*
 * Keeps one random 32-byte key per folder, as hex text in a file made on first use, and signs
 * messages with it by HMAC-SHA256. An empty key stands for none.
 */
#include "data/install_key.h"

#include "data/app_database.h"
#include "data/private_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace rurevuru::install_key {
namespace {

const QString fileName = QStringLiteral("install-key");
constexpr qsizetype keyBytes = 32;

// Reads at most 128 bytes, ample for 64 hex digits and a line break. Content that does not decode
// to exactly 32 bytes counts as no key.
QByteArray readKey(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray key = QByteArray::fromHex(file.read(4 * keyBytes).trimmed());
    return key.size() == keyBytes ? key : QByteArray();
}

} // namespace

QByteArray inFolder(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    const QString path = QDir(folder).filePath(fileName);
    if (QByteArray key = readKey(path); !key.isEmpty())
        return key;
    QByteArray key(keyBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(key.data()), keyBytes / 4);
    // A new file only: two starts racing keep the first one's key, and a folder that
    // already held one (unreadable above) is never overwritten with another.
    const std::optional<QString> written =
        private_files::writeNew(folder, fileName, QString(), key.toHex() + '\n');
    // Another name means the wanted one was already taken, so the spare file is removed.
    if (written && QFileInfo(*written).fileName() != fileName)
        QFile::remove(*written);
    // Read back instead of returning the key made above, so that the stored one counts even when
    // another start wrote it.
    return readKey(path);
}

QByteArray of(const AppDatabase& db)
{
    const QString path = db.filePath();
    return path.isEmpty() ? QByteArray() : inFolder(QFileInfo(path).absolutePath());
}

QByteArray sign(const QByteArray& key, const QByteArray& message)
{
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256).toHex();
}

// Expects the lower-case hex text that sign returns, 64 characters long.
bool verify(const QByteArray& key, const QByteArray& message, const QByteArray& signature)
{
    if (key.isEmpty())
        return false;
    const QByteArray expected = sign(key, message);
    if (expected.size() != signature.size())
        return false;
    // Every byte compared, whatever the first difference.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(expected[i] ^ signature[i]);
    return difference == 0;
}

} // namespace rurevuru::install_key
