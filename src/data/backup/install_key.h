#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace rurevuru {

class AppDatabase;
class DevLog;

// A secret that only this install knows, kept in its private data folder (owner-only). A
// file this install wrote carries a signature made with it, so that bringing the file back
// can tell "written here" from "handed to the user": an account's identifier is no secret.
namespace install_key {

// The secret of the store's install, made on first use; empty when it could neither be
// read nor made (then nothing is signed, and nothing is trusted). Only a key file read whole
// that holds no key (64 hexadecimal digits) is moved aside, kept, and a new key made in its
// place; one that could not be read this time stays, nothing is signed with a new key, the
// log says so and the next call reads it again. A key is written beside its file and then
// given its name, so a crash never leaves a file half-written.
QByteArray of(const AppDatabase& db, DevLog& log);
// As above, reporting to the program's own developer log.
QByteArray of(const AppDatabase& db);
// The same for a data folder; what `of` reads.
QByteArray inFolder(const QString& folder, DevLog& log);
// The keys held by the files an earlier key was moved aside to ("install-key.damaged",
// "install-key.damaged-2"...): what this install signed with before, oldest name first.
std::vector<QByteArray> earlierInFolder(const QString& folder);
// Every key this install signed with: the current one first, then the earlier ones. What a
// backup is verified with.
std::vector<QByteArray> allOf(const AppDatabase& db);

// The signature of the message under the key, as lower-case hex (HMAC with SHA-256).
QByteArray sign(const QByteArray& key, const QByteArray& message);
// True when the signature is the message's under the key; false for an empty key.
bool verify(const QByteArray& key, const QByteArray& message, const QByteArray& signature);
// True when the signature holds under one of the keys.
bool verifyAny(const std::vector<QByteArray>& keys, const QByteArray& message, const QByteArray& signature);

} // namespace install_key
} // namespace rurevuru
