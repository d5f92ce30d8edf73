#pragma once

#include <QByteArray>
#include <QString>

namespace rurevuru::server {

// Passwords, session tokens and their stored forms. Every random byte comes from the
// system's generator.
namespace credentials {

inline constexpr int kDefaultIterations = 200000;

// "pbkdf2-sha256$<iterations>$<salt>$<key>", salt and key in base64: PBKDF2 over
// SHA-256 with a fresh 16-byte salt.
QString hashPassword(const QString& password, int iterations = kDefaultIterations);
// False for any stored text that is not of that form.
bool verifyPassword(const QString& password, const QString& stored);

// A password for a person to type once: 20 letters and digits, about 115 bits.
QString generatePassword();

// 256 random bits, base64url without padding.
QByteArray newToken();
// What the storage keeps of a token: its SHA-256.
QByteArray tokenHash(const QByteArray& token);

} // namespace credentials
} // namespace rurevuru::server
