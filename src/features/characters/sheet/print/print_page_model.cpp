/*
 * Supplies the font for printed text and paints finished pages onto a paged device. Places and
 * font sizes are in points, and a single painter scale turns them into device units, so nothing is
 * measured or wrapped again while painting.
 */
#include "features/characters/sheet/print/print_page_model.h"

#include "theme/app_fonts.h"

#include <QFontDatabase>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QStringList>

namespace rurevuru {
namespace {

QString printFamily()
{
    // The lambda runs on the first call only. Both files are registered so that bold text has a
    // real bold face, while the name comes from the first file that yields one.
    static const QString family = [] {
        loadAppFonts(); // registers the resources the face is read from
        QString name;
        for (const char* file : {":/fonts/dejavu-sans.ttf", ":/fonts/dejavu-sans-bold.ttf"}) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (name.isEmpty() && !families.isEmpty())
                name = families.first();
        }
        return name;
    }();
    return family;
}

} // namespace

QFont printFont(int size, bool bold)
{
    QFont font(printFamily());
    // Pixel sizes are independent of the screen's resolution; the painter maps one pixel
    // to one point of paper.
    font.setPixelSize(size);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

void paintPrintDocument(const PrintDocument& document, QPagedPaintDevice& device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return;
    // At 1200 dots per inch this is 1200 / 72, about 16.67 device units to a point.
    const double scale = device.logicalDpiX() / 72.0;
    for (std::size_t index = 0; index < document.pages.size(); ++index) {
        // Beginning the painter already opens the first page, so a new one is needed only between
        // pages.
        if (index > 0)
            device.newPage();
        const PrintPage& page = document.pages[index];
        // Without the reset each page's scale would multiply the one before.
        painter.resetTransform();
        painter.scale(scale, scale);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, PrintDocument::kBoxBorder));
        for (const PrintBox& box : page.boxes)
            painter.drawRoundedRect(box.rect, PrintDocument::kBoxRadius, PrintDocument::kBoxRadius);
        for (const PrintText& text : page.texts) {
            painter.setFont(printFont(text.size, text.bold));
            const int align = (text.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
            painter.drawText(text.rect, align | Qt::TextSingleLine | Qt::TextDontClip, text.text);
        }
    }
    painter.end();
}

} // namespace rurevuru
