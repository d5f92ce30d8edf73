/*
 * Saves a widget's picture as a PNG next to the test program and judges it against a reference
 * kept in the source tree. The comparison reads the saved file back instead of using the grabbed
 * pixmap, so both pictures have been through a file. Each way of not matching ends in one lambda,
 * which sets a copy aside and words the message.
 */
#include "support/ui/screenshot.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace rurevuru::test {

namespace {

// A pixel differs when one channel moves by more than this.
constexpr int kChannelTolerance = 24;
// At most this share of the pixels may differ.
constexpr double kDifferingShare = 0.002;

// Takes the largest of the four differences, not their sum: 20 off in red, green and blue gives 20
// and stays within the tolerance of 24, while 25 off in blue alone gives 25 and counts.
int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
}

} // namespace

QString saveScreenshot(QWidget* widget, const QString& name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    // Makes missing parents too and is content with a directory that exists. Its result is not
    // looked at, since a directory that could not be made shows up as a failed save.
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    // The format follows from the .png suffix. The path holds no area, so a later picture of the
    // same name replaces this one.
    return widget->grab().save(path) ? path : QString();
}

::testing::AssertionResult matchesReference(QWidget* widget, const QString& area, const QString& name)
{
    const QString written = saveScreenshot(widget, name);
    // The macro has to be a string literal, because the compiler joins it with the slash.
    const QString referencePath = QStringLiteral(RUREVURU_TESTS_SOURCE_DIR "/") + area +
                                  QStringLiteral("/reference/") + name + QStringLiteral(".png");
    // A picture that does not match is also kept apart, for the script that takes it as
    // the new reference once a person has looked at it.
    const QString mismatchedDir =
        QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/mismatched");
    const QString mismatched = mismatchedDir + QLatin1Char('/') + name + QStringLiteral(".png");
    // Removed before anything is compared, so that a copy from an earlier run does not outlast a
    // match, and because QFile::copy refuses to overwrite.
    QFile::remove(mismatched);
    const auto failure = [&](const QString& what) {
        QDir().mkpath(mismatchedDir);
        QFile::copy(written, mismatched);
        return ::testing::AssertionFailure()
               << name.toStdString() << ": " << what.toStdString() << "\n  now: " << written.toStdString()
               << "\n  reference: " << referencePath.toStdString()
               << "\n  if the new picture is right: cmake -P scripts/update_references.cmake";
    };
    if (written.isEmpty())
        return failure(QStringLiteral("the picture could not be written"));
    // A missing file and one that cannot be decoded both give a null image.
    const QImage reference(referencePath);
    if (reference.isNull())
        return failure(QStringLiteral("there is no reference picture"));
    // Both pictures get the same 32-bit layout, which is what lets a scan line be read as QRgb
    // values below.
    const QImage actual = QImage(written).convertToFormat(QImage::Format_ARGB32);
    const QImage expected = reference.convertToFormat(QImage::Format_ARGB32);
    // Has to come before the loop, which takes its bounds from one picture and reads both.
    if (actual.size() != expected.size())
        return failure(QStringLiteral("the size is %1x%2, the reference's %3x%4")
                           .arg(actual.width())
                           .arg(actual.height())
                           .arg(expected.width())
                           .arg(expected.height()));
    qint64 differing = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const auto* now = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* before = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x)
            differing += channelDistance(now[x], before[x]) > kChannelTolerance ? 1 : 0;
    }
    // Rounded down: 100x100 pixels allow 20 to differ, while 20x20 gives 0.8 and so allows none.
    // The product is made in double, so a large picture cannot overflow an int.
    const qint64 allowed = qint64(double(actual.width()) * actual.height() * kDifferingShare);
    if (differing > allowed)
        return failure(QStringLiteral("%1 pixels differ, %2 may").arg(differing).arg(allowed));
    return ::testing::AssertionSuccess();
}

} // namespace rurevuru::test
