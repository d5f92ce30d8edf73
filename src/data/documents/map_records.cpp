/*
 * Turns map records from the campaign hub into titles, labels and picture sources, and brings
 * newly picked pictures into the attachments folder. A picture's path comes from
 * resolvedMapImagePath, which prefers the server's attachment; isWebAddress then separates web
 * addresses from local paths, which localMapImage looks up through PushSync. MapImageAccess
 * decides separately whether a given address gets the session header.
 */
#include "data/documents/map_records.h"

#include "data/remote/api_config.h"
#include "data/documents/campaign_hub.h"
#include "data/files/picked_file_copy.h"
#include "data/sync/push_sync.h"
#include "platform/file_dialogs.h"
#include "platform/uuid_source.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace rurevuru {

namespace {

int portOf(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // An explicit port wins over the scheme's usual one, so an https address without a port equals
    // the same one with 443.
    return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

} // namespace

std::optional<QByteArray> MapImageAccess::authorizationFor(const QUrl& url) const
{
    if (authorization.isEmpty() || apiRoot.isEmpty())
        return std::nullopt;
    const QUrl root(apiRoot);
    // Two empty hosts would compare equal, so an empty host is refused on its own.
    if (!url.isValid() || !root.isValid() || url.scheme().compare(root.scheme(), Qt::CaseInsensitive) != 0 ||
        url.host().compare(root.host(), Qt::CaseInsensitive) != 0 || url.host().isEmpty() ||
        portOf(url) != portOf(root))
        return std::nullopt;
    return authorization;
}

namespace maps {

QByteArray mapImageHeaders(const QString& token)
{
    return token.isEmpty() ? QByteArray() : "Bearer " + token.toUtf8();
}

QString mapTitle(const Json& record)
{
    const Json& title = json::member(record, "title");
    // Presence of the key decides, not its content: an empty or null title beside the name "Keep"
    // gives "Untitled map".
    const bool hasTitle = record.is_object() && record.contains("title");
    const QString text = campaignHub::textForm(hasTitle ? title : json::member(record, "name")).trimmed();
    return text.isEmpty() ? QStringLiteral("Untitled map") : text;
}

Json mapLabels(const Json& record)
{
    Json labels = Json::array();
    const Json& list = json::member(record, "labels");
    if (!list.is_array())
        return labels;
    for (const Json& item : list) {
        if (item.is_object())
            labels.push_back(Json(item));
    }
    return labels;
}

QString mapImagePath(const Json& record)
{
    if (!record.is_object())
        return {};
    for (const char* key : {"imagePath", "src", "url"}) {
        // The contains test must come first, because reading an absent key of a const object with
        // [] is undefined in the JSON library.
        if (record.contains(key))
            return campaignHub::textForm(record[key]).trimmed();
    }
    return {};
}

QString resolvedMapImagePath(const Json& record, const QString& apiRoot)
{
    const QString id = campaignHub::textForm(json::member(record, "image_id")).trimmed();
    if (id.isEmpty() || apiRoot.isEmpty())
        return mapImagePath(record);
    const QString root = apiRoot.endsWith(QLatin1Char('/')) ? apiRoot : apiRoot + QLatin1Char('/');
    return root + QStringLiteral("attachment?id=") + QString::fromLatin1(ApiConfig::formEncode(id));
}

bool isWebAddress(const QString& path)
{
    return path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://"));
}

std::optional<QString> localMapImage(const QString& path, const QString& attachmentsFolder)
{
    if (path.isEmpty() || isWebAddress(path))
        return std::nullopt;
    return PushSync::localMapPathIn(path, attachmentsFolder);
}

bool mapImageExists(const QString& path, const QString& attachmentsFolder)
{
    if (path.isEmpty())
        return false;
    return isWebAddress(path) || localMapImage(path, attachmentsFolder).has_value();
}

QString labelName(const Json& label)
{
    return campaignHub::textForm(json::member(label, "name")).trimmed();
}

double pct(const Json& value)
{
    if (!value.is_number())
        return 0;
    const double number = value.get<double>();
    // Clamping would turn infinity into a limit and leave NaN as it is, so both become 0 here.
    // Finite values go on: 25 gives 0.25 and 150 gives 1.
    if (!std::isfinite(number))
        return 0;
    return std::clamp(number, 0.0, 100.0) / 100.0;
}

bool mapIsSecret(const Json& record)
{
    const Json& isSecret = json::member(record, "is_secret");
    const Json& secret = json::member(record, "secret");
    // Only a JSON true under either key counts; the text "true" or the number 1 does not.
    return (isSecret.is_boolean() && isSecret.get<bool>()) || (secret.is_boolean() && secret.get<bool>());
}

QFuture<std::optional<PickedMapImage>> copyPickedMapImage(FileDialogs& dialogs,
                                                          const QString& attachmentsFolder, UuidSource& uuids)
{
    const std::optional<QString> picked = dialogs.openFile(QString(), kImageExtensions);
    // With nothing to copy, the caller still gets a future, already finished and empty, so it can
    // handle this like a failed copy.
    if (!picked || picked->isEmpty() || attachmentsFolder.isEmpty())
        return QtFuture::makeReadyFuture(std::optional<PickedMapImage>());
    const QString target =
        attachmentsFolder + QLatin1Char('/') + uuids.newUuid() + pickedFiles::extensionAsWritten(*picked);
    // The continuation may run after this function has returned, so it captures its own copy of
    // the name and uses nothing else from here.
    const QString pickedName = QFileInfo(*picked).fileName();
    return pickedFiles::copyOnWorker(*picked, attachmentsFolder, target)
        .then([pickedName](const std::optional<QString>& copy) {
            return copy ? std::optional<PickedMapImage>(PickedMapImage{*copy, pickedName}) : std::nullopt;
        });
}

} // namespace maps
} // namespace rurevuru
