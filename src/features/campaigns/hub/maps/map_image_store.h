#pragma once

#include "data/documents/map_records.h"

#include <QFuture>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

namespace rurevuru {

// The campaign map pictures, read and decoded on workers and kept by path and size, so
// that a screen rebuilt with the same maps decodes nothing and the interface thread only
// draws finished images. A web picture is downloaded once per address and header.
class MapImageStore final : public QObject
{
public:
    static MapImageStore& instance();

    // The picture's own size; fails for anything that is not a readable picture.
    QFuture<QSize> naturalSize(const QString& path, const MapImageAccess& access);
    // The picture scaled to exactly this size.
    QFuture<QImage> scaled(const QString& path, const MapImageAccess& access, const QSize& size);

    // Forgets every picture (tests, and the benchmark's cold runs).
    void clear();

private:
    struct Source
    {
        QString file;     // a checked local file
        QByteArray bytes; // or the downloaded bytes
    };
    QFuture<Source> source(const QString& path, const MapImageAccess& access);
    static QFuture<QByteArray> download(const QUrl& url, const MapImageAccess& access);

    QHash<QString, QFuture<Source>> m_sources;
    QHash<QString, QFuture<QSize>> m_sizes;
    QHash<QString, QFuture<QImage>> m_images;
};

} // namespace rurevuru
