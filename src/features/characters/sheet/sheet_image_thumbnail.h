#pragma once

#include <QPixmap>
#include <QWidget>

namespace rurevuru {

// A gallery image at 56 by 56, cropped to fill, corners of radius 8; without a picture it
// shows the placeholder: a faint box with an image icon.
class SheetImageThumbnail : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSide = 56;
    static constexpr int kRadius = 8;

    explicit SheetImageThumbnail(QWidget* parent = nullptr);

    // Reads the file at path scaled down while decoding, cropped to a square of side
    // device pixels; null when the path is not a local file or does not decode.
    static QImage decode(const QString& path, int side);

    void setPicture(const QPixmap& picture);
    bool showsPlaceholder() const { return m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

} // namespace rurevuru
