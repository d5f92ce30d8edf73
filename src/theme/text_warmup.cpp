#include "theme/text_warmup.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/type_role.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <iterator>

namespace rurevuru {
namespace {

// Every printable ASCII character: what almost every first page's texts are made of.
QString printableAscii()
{
    QString text;
    for (char c = ' '; c < '~' + 1; ++c)
        text.append(QLatin1Char(c));
    return text;
}

// Only the fonts of the texts nearly every signed-in frame draws (rows, cards, labels,
// buttons, titles, the navigation's group labels and the brand mark; the text roles of the
// same size and weight share their fonts): loading every style of the program costs far
// more than the first frame gains from it, and a style a page alone uses loads as that page
// is laid out.
QFont warmFont(int index)
{
    constexpr TypeRole roles[] = {TypeRole::Caption,      TypeRole::CaptionStrong, TypeRole::Detail,
                                  TypeRole::DetailStrong, TypeRole::Body,          TypeRole::Label,
                                  TypeRole::Strong,       TypeRole::Title,         TypeRole::Small,
                                  TypeRole::Overline};
    if (index < int(std::size(roles)))
        return roleFont(roles[index]);
    return appFont(11.2, 700, -0.2, kPlayfairFamily);
}
constexpr int kWarmFonts = 11;
// The fonts, then the icon font.
constexpr int kWarmSteps = kWarmFonts + 1;

// Step `index` of the warm-up: a font, or, last, the icon font.
void warmStep(int index)
{
    // The raster engine keeps its glyphs by font engine, not by device: what is drawn here
    // is what the window's backing store draws from.
    QImage canvas(64, 64, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    if (index < kWarmFonts) {
        static const QString text = printableAscii();
        painter.setFont(warmFont(index));
        painter.drawText(QPointF(0, 32), text);
        return;
    }
    // The icon font at the sizes the navigation, rows, buttons and cards use, with icons
    // every signed-in frame shows.
    for (const int size : {14, 16, 18, 20, 28}) {
        for (const char* name : {"search", "chevron-right", "chevron-up", "pin", "star", "plus"})
            Icons::paint(painter, QRectF(0, 0, size, size), IconId(name), Qt::black, size);
    }
}

// Runs step `index` a turn from now (a step below zero only waits its turn).
void warmLater(QPointer<QObject> owner, int index)
{
    if (!owner || index >= kWarmSteps)
        return;
    QTimer::singleShot(0, owner, [owner, index] {
        if (index >= 0)
            warmStep(index);
        warmLater(owner, index + 1);
    });
}

} // namespace

void warmTextCachesInSteps(QObject* owner)
{
    // Two turns of waiting: the window's show, posted before this, has its turn to itself.
    warmLater(owner, -2);
}

} // namespace rurevuru
