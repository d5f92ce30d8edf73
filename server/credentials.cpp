/*
 * Makes and checks the stored forms of passwords, and makes tokens and their hashes. A stored
 * password carries its own salt and iteration count, so texts made with another count still
 * verify.
 */
#include "credentials.h"

#include "platform/constant_time.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace rurevuru::server::credentials {

namespace {

// Stored keys have this length: with another, they would no longer match.
constexpr int kKeyBytes = 32;

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator* system = QRandomGenerator::system();
    for (int i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(system->bounded(256));
    return bytes;
}

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              kKeyBytes);
}

} // namespace

QString hashPassword(const QString& password, int iterations)
{
    const QByteArray salt = randomBytes(16);
    // Base64 has no '$', so splitting at it gives back exactly four parts.
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(derive(password, salt, iterations).toBase64()));
}

bool verifyPassword(const QString& password, const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256"))
        return false;
    bool number = false;
    // Text that is no number, or one too large for an int, leaves the flag false.
    const int iterations = parts[1].toInt(&number);
    if (!number || iterations < 1)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray key = QByteArray::fromBase64(parts[3].toLatin1());
    return constantTimeEquals(derive(password, salt, iterations), key);
}

QString generatePassword()
{
    // No 0/O or 1/l/I: the password is read off a terminal and typed.
    static const QByteArray alphabet = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString password;
    QRandomGenerator* system = QRandomGenerator::system();
    // The bound is exclusive: 57 characters give indexes 0 to 56.
    for (int i = 0; i < 20; ++i)
        password += QLatin1Char(alphabet[system->bounded(static_cast<int>(alphabet.size()))]);
    return password;
}

QByteArray newToken()
{
    // 32 bytes become 43 characters without the padding.
    return randomBytes(32).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray tokenHash(const QByteArray& token)
{
    // Hashes the token's text as given, not the bytes it encodes; without a salt, the same token
    // gives the same hash each time.
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256);
}

} // namespace rurevuru::server::credentials
