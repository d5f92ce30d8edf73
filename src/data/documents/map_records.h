#pragma once

#include "data/json/json_util.h"

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace rurevuru {

class FileDialogs;
class UuidSource;

// Where a campaign map's picture may come from, handed down to everything that shows one.
// The session token goes only to the server's own address; local pictures are read only
// from the attachments folder, because map documents are synced text any member writes.
struct MapImageAccess
{
    QString apiRoot;           // the API root of the current server choice
    QByteArray authorization;  // "Bearer <token>", or empty without a session
    QString attachmentsFolder; // empty: no local picture is ever read

    // The header for this address: only for the scheme, host and port of the API root.
    std::optional<QByteArray> authorizationFor(const QUrl& url) const;
    bool operator==(const MapImageAccess&) const = default;
};

// The readers of map records and labels in the campaign hub document. They only read.
namespace maps {

inline const QStringList kImageExtensions = {QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                             QStringLiteral("png"), QStringLiteral("webp"),
                                             QStringLiteral("gif")};

// "Bearer <token>" for a non-empty token, otherwise empty.
QByteArray mapImageHeaders(const QString& token);

// The title (the name only when there is no title at all), trimmed; "Untitled map" when empty.
QString mapTitle(const Json& record);
// Fresh copies of the label objects; anything else in the list is skipped.
Json mapLabels(const Json& record);
// imagePath, else src, else url: the first one present, even when blank; trimmed.
QString mapImagePath(const Json& record);
// The server's attachment address when the record names one and the API root is known.
QString resolvedMapImagePath(const Json& record, const QString& apiRoot = {});

bool isWebAddress(const QString& path);
// The file a local picture path stands for, when it lies inside the attachments folder.
std::optional<QString> localMapImage(const QString& path, const QString& attachmentsFolder);
// Whether there is a picture to show, without asking the network.
bool mapImageExists(const QString& path, const QString& attachmentsFolder);

// A label's name as text, trimmed.
QString labelName(const Json& label);
// A percent value as a fraction of 0..1; anything that is not a number counts as 0.
double pct(const Json& value);
// Whether a record is hidden from players.
bool mapIsSecret(const Json& record);

// A picture copied into the attachments folder: the copy's path, and the name of the file
// the user picked, which is what the user knows it by.
struct PickedMapImage
{
    QString path;
    QString pickedName;
};

// Asks for one picture and copies it, on a worker, into the attachments folder under a new
// UUID with the picked extension as written. Nothing when cancelled or when the copy fails.
QFuture<std::optional<PickedMapImage>>
copyPickedMapImage(FileDialogs& dialogs, const QString& attachmentsFolder, UuidSource& uuids);

} // namespace maps
} // namespace rurevuru
