/*
 * Decodes an image file to a square and paints a picture with rounded corners, or a placeholder
 * when there is none. decode() is static and touches no widget; its result reaches the widget as a
 * pixmap through setPicture().
 */
#include "features/characters/sheet/sheet_image_thumbnail.h"

#include "data/sheet/sheet_images.h"
#include "theme/icons.h"
#include "theme/theme_controller.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace rurevuru {

SheetImageThumbnail::SheetImageThumbnail(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kSide, kSide);
}

QImage SheetImageThumbnail::decode(const QString& path, int side)
{
    if (side <= 0 || !sheetImages::isLocalFile(path))
        return {};
    QImageReader reader(path);
    // Turns the picture the way its stored orientation asks for.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Large photos are decoded at about the size shown, never whole.
    if (size.isValid() && !size.isEmpty())
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatioByExpanding));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Needed when the size was not known before reading, or when the format did not scale to it
    // exactly.
    if (std::min(image.width(), image.height()) != side)
        image = image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // Cuts the middle out of the longer side: 4000 by 3000 at side 112 is scaled to 149 by 112 and
    // loses 18 columns at the left and 19 at the right.
    return image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
}

void SheetImageThumbnail::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

void SheetImageThumbnail::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    if (!m_picture.isNull()) {
        // The clip is what rounds the corners, as the pixmap itself is square.
        painter.setClipPath(shape);
        painter.drawPixmap(rect(), m_picture);
        return;
    }
    painter.fillPath(shape, withOpacity(tokens.muted, 0.4));
    Icons::paint(painter, QRectF(rect()), IconId("image"), tokens.mutedForeground, 18);
}

} // namespace rurevuru

#include "moc_sheet_image_thumbnail.cpp"
