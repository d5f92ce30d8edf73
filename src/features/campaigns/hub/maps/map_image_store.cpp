/*
 * Fetches map pictures and decodes them off the caller's thread, sharing the work through three
 * caches of futures. source() yields a file name or downloaded bytes, and naturalSize() and
 * scaled() both build on it, so one download serves the size query and each decoded size. The
 * caches are touched in the calling method, never in the decoding lambdas. Errors travel as
 * exceptions inside the futures, and a failed entry is replaced at the next request.
 */
#include "features/campaigns/hub/maps/map_image_store.h"

#include "data/remote/remote_request.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace rurevuru {

namespace {

using namespace std::chrono_literals;

constexpr RemoteTimeouts kTimeouts{15s, 15s, 30s};

// QImageReader can be neither copied nor moved, so the pair lives on the heap. The reader does not
// own its device; the buffer is declared first so that it is destroyed last.
struct Reader
{
    std::unique_ptr<QBuffer> buffer;
    QImageReader reader;
};

// A file name wins over bytes. The result must be kept alive for as long as its reader is used.
std::unique_ptr<Reader> open(const QString& file, const QByteArray& bytes)
{
    auto result = std::make_unique<Reader>();
    if (!file.isEmpty()) {
        result->reader.setFileName(file);
    } else {
        result->buffer = std::make_unique<QBuffer>();
        result->buffer->setData(bytes);
        result->buffer->open(QIODevice::ReadOnly);
        result->reader.setDevice(result->buffer.get());
    }
    return result;
}

// A settled future without a result failed: asked again, it tries again (the server may be
// back, the token renewed), while finished pictures and running loads are shared.
template <typename T> bool reusable(const QFuture<T>& future)
{
    return !future.isFinished() || future.resultCount() > 0;
}

// Holds the header this address would be sent, not the whole access, so a new token gives a new
// entry only where the header differs. The folder is included because it decides which file a
// local path means.
QString keyOf(const QString& path, const MapImageAccess& access)
{
    return path + QLatin1Char('\n') +
           QString::fromUtf8(access.authorizationFor(QUrl(path)).value_or(QByteArray())) + QLatin1Char('\n') +
           access.attachmentsFolder;
}

} // namespace

MapImageStore& MapImageStore::instance()
{
    static MapImageStore* store = [] {
        // Created at first use and, if an application object exists by then, owned by it.
        auto* made = new MapImageStore;
        if (QCoreApplication::instance())
            made->setParent(QCoreApplication::instance());
        return made;
    }();
    return *store;
}

// Futures already handed out still settle, since dropping the stored copies cancels nothing.
void MapImageStore::clear()
{
    m_sources.clear();
    m_sizes.clear();
    m_images.clear();
}

QFuture<QByteArray> MapImageStore::download(const QUrl& url, const MapImageAccess& access)
{
    // QPromise cannot be copied; the shared pointer lets the callback be copied and keeps the
    // promise alive until the answer comes.
    auto promise = std::make_shared<QPromise<QByteArray>>();
    promise->start();
    QNetworkRequest request(url);
    // The token travels to the API's own origin only, and redirects may not leave it;
    // every other address is asked with no credentials at all.
    if (const std::optional<QByteArray> header = access.authorizationFor(url))
        request.setRawHeader("Authorization", *header);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    RemoteRequest::start(std::move(request), "GET", {}, kTimeouts, [promise](const HttpOutcome& outcome) {
        // A completed exchange can still be a failure: a 404 page has a body, but it must not be
        // cached as a picture.
        if (outcome.failure != HttpOutcome::Failure::none || outcome.status < 200 || outcome.status > 299)
            promise->setException(std::make_exception_ptr(std::runtime_error("Could not load map image.")));
        else
            promise->addResult(outcome.body);
        // Needed after an exception too, as the future is not finished before this call.
        promise->finish();
    });
    return promise->future();
}

QFuture<MapImageStore::Source> MapImageStore::source(const QString& path, const MapImageAccess& access)
{
    const QString key = keyOf(path, access);
    if (auto it = m_sources.constFind(key); it != m_sources.constEnd() && reusable(*it))
        return *it;
    QFuture<Source> future;
    if (maps::isWebAddress(path)) {
        // If the download failed, this step is skipped and its exception passes on to the new
        // future.
        future = download(QUrl(path), access).then([](const QByteArray& bytes) { return Source{{}, bytes}; });
    } else if (const std::optional<QString> file = maps::localMapImage(path, access.attachmentsFolder)) {
        future = QtFuture::makeReadyFuture(Source{*file, {}});
    } else {
        // A failed future instead of a throw lets callers handle a missing picture just like a
        // failed download.
        future = QtFuture::makeExceptionalFuture<Source>(
            std::make_exception_ptr(std::runtime_error("No such picture.")));
    }
    m_sources.insert(key, future);
    return future;
}

QFuture<QSize> MapImageStore::naturalSize(const QString& path, const MapImageAccess& access)
{
    const QString key = keyOf(path, access);
    if (auto it = m_sizes.constFind(key); it != m_sizes.constEnd() && reusable(*it))
        return *it;
    // Async moves the reading to a thread pool. size() can often answer from the file's header
    // without decoding the pixels.
    QFuture<QSize> future = source(path, access).then(QtFuture::Launch::Async, [](const Source& source) {
        const auto reader = open(source.file, source.bytes);
        QSize size = reader->reader.size();
        if (!size.isValid() || size.isEmpty()) {
            // Some formats only tell their size once read.
            const QImage image = reader->reader.read();
            size = image.size();
        }
        if (!size.isValid() || size.isEmpty())
            throw std::runtime_error("Not a picture.");
        return size;
    });
    m_sizes.insert(key, future);
    return future;
}

QFuture<QImage> MapImageStore::scaled(const QString& path, const MapImageAccess& access, const QSize& size)
{
    // Each pixel size is an entry of its own, so 800x600 and 1600x1200 of one picture are decoded
    // separately from the same source.
    const QString key = keyOf(path, access) + QLatin1Char('\n') + QString::number(size.width()) +
                        QLatin1Char('x') + QString::number(size.height());
    if (auto it = m_images.constFind(key); it != m_images.constEnd() && reusable(*it))
        return *it;
    QFuture<QImage> future = source(path, access).then(QtFuture::Launch::Async, [size](const Source& source) {
        const auto reader = open(source.file, source.bytes);
        // Must be set before read(), so that formats able to decode at a reduced size can save
        // time and memory.
        reader->reader.setScaledSize(size);
        QImage image = reader->reader.read();
        if (image.isNull())
            throw std::runtime_error("Not a picture.");
        // Guarantees exactly the requested pixels. The aspect ratio is the caller's choice and is
        // not corrected here.
        if (image.size() != size)
            image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return image;
    });
    m_images.insert(key, future);
    return future;
}

} // namespace rurevuru
