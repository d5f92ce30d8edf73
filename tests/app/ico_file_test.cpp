/*
 * Holds the icon reader to two promises: on an icon made of PNG images it gives the same pictures
 * as Qt's own reader, and on anything else it gives no value at all, not a partial list. The
 * second test damages copies of the shipped icon one field at a time, then shows that loading by
 * path still yields an icon from a file the PNG reader declines.
 */
#include "app/ico_file.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

namespace rurevuru {
namespace {

// Gives an empty array when the file can't be opened, so callers check the size before they index
// into it.
QByteArray shippedIcoBytes()
{
    QFile file(QStringLiteral(RUREVURU_ASSETS_DIR "/icons/app_icon.ico"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(IcoFile, ReadsTheShippedIconAsTheToolkitsReaderDoes)
{
    const QByteArray bytes = shippedIcoBytes();
    ASSERT_FALSE(bytes.isEmpty());
    const std::optional<QList<QImage>> ours = pngImagesOfIco(bytes);
    ASSERT_TRUE(ours.has_value());

    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "ico");
    QList<QImage> theirs;
    // Qt's ICO reader stays on one image until jumpToNextImage moves it, so a false there has to
    // end the loop.
    for (QImage image = reader.read(); !image.isNull(); image = reader.read()) {
        theirs.append(image);
        if (!reader.jumpToNextImage())
            break;
    }
    ASSERT_EQ(ours->size(), theirs.size());
    for (qsizetype i = 0; i < ours->size(); ++i) {
        EXPECT_EQ((*ours)[i].size(), theirs[i].size()) << "image " << i;
        // QImage equality also compares the pixel format, which two decoders may choose
        // differently, so both sides are brought to one.
        EXPECT_EQ((*ours)[i].convertToFormat(QImage::Format_ARGB32),
                  theirs[i].convertToFormat(QImage::Format_ARGB32))
            << "image " << i;
    }
    const QIcon icon = iconOfIcoFile(QStringLiteral(RUREVURU_ASSETS_DIR "/icons/app_icon.ico"));
    EXPECT_EQ(icon.availableSizes().size(), ours->size());
    EXPECT_EQ(icon.pixmap(32, 32).size(), QSize(32, 32));
}

TEST(IcoFile, LeavesAnythingButAnIconOfPngImagesToTheToolkit)
{
    const QByteArray shipped = shippedIcoBytes();
    // A 6-byte header and one 16-byte directory entry make 22 bytes, enough for the fixed
    // positions written and read below.
    ASSERT_GE(shipped.size(), 22);
    const auto changed = [&](const std::function<void(QByteArray&)>& change) {
        QByteArray bytes = shipped;
        change(bytes);
        return bytes;
    };
    const auto setWord = [](QByteArray& bytes, int at, quint16 value) {
        qToLittleEndian(value, bytes.data() + at);
    };
    const auto setDword = [](QByteArray& bytes, int at, quint32 value) {
        qToLittleEndian(value, bytes.data() + at);
    };
    // The first entry starts at byte 6; its image's size is at 6 + 8 = 14 and its offset at 6 + 12
    // = 18.
    const quint32 firstOffset = qFromLittleEndian<quint32>(shipped.constData() + 18);
    // Header words sit at 0 (reserved), 2 (type) and 4 (count). The cut directory keeps 30 bytes:
    // the header, one entry and half of another. The offset near 4 GiB catches a bounds check done
    // in 32 bits: 0xFFFFFFF0 plus a size of 0x20 wraps to 0x10 and would seem to fit. The damaged
    // PNG keeps its 8-byte signature and loses the 16 bytes after it, through the width and
    // height, so it passes for a PNG until it is decoded.
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"header cut short", shipped.left(4)},
        {"a cursor file", changed([&](QByteArray& b) { setWord(b, 2, 2); })},
        {"reserved word set", changed([&](QByteArray& b) { setWord(b, 0, 1); })},
        {"no images", changed([&](QByteArray& b) { setWord(b, 4, 0); })},
        {"directory cut short", shipped.left(6 + 16 + 8)},
        {"image past the end", changed([&](QByteArray& b) { setDword(b, 18, quint32(b.size())); })},
        {"size past the end", changed([&](QByteArray& b) { setDword(b, 14, quint32(b.size())); })},
        {"offset near 4 GiB", changed([&](QByteArray& b) { setDword(b, 18, 0xFFFFFFF0u); })},
        {"a bitmap image", changed([&](QByteArray& b) { b[firstOffset] = 40; })},
        {"a damaged PNG",
         changed([&](QByteArray& b) { b.replace(firstOffset + 8, 16, QByteArray(16, '\0')); })},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(pngImagesOfIco(c.bytes).has_value()) << c.name;

    // Such a file still gives its icon, through the toolkit's reader: one of bitmaps, as the
    // toolkit itself writes them.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("bitmaps.ico"));
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // The writer is a temporary, gone by the end of this statement, so the file is closed before
    // it is read back.
    ASSERT_TRUE(QImageWriter(path, "ico").write(picture));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_FALSE(pngImagesOfIco(written.readAll()).has_value());
    const QIcon icon = iconOfIcoFile(path);
    ASSERT_FALSE(icon.isNull());
    // A pixel from the middle proves the picture itself was decoded, beyond some icon having come
    // back.
    EXPECT_EQ(icon.pixmap(32, 32).toImage().pixelColor(16, 16), QColor(Qt::red));
}

} // namespace
} // namespace rurevuru
