#include "app/ico_file.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QtEndian>

namespace rurevuru {

namespace {

constexpr qsizetype kHeaderBytes = 6;
constexpr qsizetype kEntryBytes = 16;
const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

quint16 word(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 dword(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

} // namespace

std::optional<QList<QImage>> pngImagesOfIco(const QByteArray& bytes)
{
    // The header: reserved 0, type 1 (an icon; 2 is a cursor), the number of images.
    if (bytes.size() < kHeaderBytes || word(bytes, 0) != 0 || word(bytes, 2) != 1)
        return std::nullopt;
    const int count = word(bytes, 4);
    if (count == 0 || bytes.size() < kHeaderBytes + count * kEntryBytes)
        return std::nullopt;
    QList<QImage> images;
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = kHeaderBytes + i * kEntryBytes;
        const quint32 size = dword(bytes, entry + 8);
        const quint32 offset = dword(bytes, entry + 12);
        if (offset > quint64(bytes.size()) || size > quint64(bytes.size()) - offset)
            return std::nullopt;
        const QByteArray data = bytes.mid(offset, size);
        if (!data.startsWith(kPngSignature))
            return std::nullopt;
        // Asked for PNG by name and told not to guess: with guessing on, the reader first asks
        // every image plugin whether it reads PNG, loading each one.
        QBuffer buffer;
        buffer.setData(data);
        QImageReader reader(&buffer, "png");
        reader.setAutoDetectImageFormat(false);
        QImage image = reader.read();
        if (image.isNull())
            return std::nullopt;
        images.append(std::move(image));
    }
    return images;
}

QIcon iconOfIcoFile(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        if (const std::optional<QList<QImage>> images = pngImagesOfIco(file.readAll())) {
            QIcon icon;
            for (const QImage& image : *images)
                icon.addPixmap(QPixmap::fromImage(image));
            return icon;
        }
    }
    return QIcon(path);
}

} // namespace rurevuru
