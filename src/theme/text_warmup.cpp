#include "theme/text_warmup.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/type_role.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QString>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <iterator>
#include <memory>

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

// What nearly every glyph drawn between whole pixels is: the letters, the digits and the
// marks between words. Every printable character at every quarter rasterised about six times
// the glyphs a whole start draws; a rarer sign that lands between pixels is rasterised by the
// frame that draws it, a few microseconds a glyph.
QString runningText()
{
    QString text = QStringLiteral(" .,:-'/()");
    for (char c = 'a'; c <= 'z'; ++c)
        text.append(QLatin1Char(c)).append(QLatin1Char(char(c - 'a' + 'A')));
    for (char c = '0'; c <= '9'; ++c)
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
                                  TypeRole::Overline,     TypeRole::Headline};
    if (index < int(std::size(roles)))
        return roleFont(roles[index]);
    return appFont(11.2, 700, -0.2, kPlayfairFamily);
}
constexpr int kWarmFonts = 12;
// The sizes of the icon font that the navigation, rows, buttons and cards use.
constexpr int kIconSizes[] = {14, 16, 18, 20, 28};
constexpr int kIconSizeSteps = int(std::size(kIconSizes));
// The fonts, two steps each, then the icon font a size a step, then the icons asked for.
constexpr int kFontSteps = 2 * kWarmFonts;
constexpr int kWarmSteps = kFontSteps + kIconSizeSteps + 1;

// Paints one step of the warm-up where a window's paint would. The raster engine keeps a
// widget's glyphs apart from those drawn on an image (another glyph format), so glyphs
// drawn on a plain image are rasterised again in the window's first paint: the steps paint
// inside a widget that is never shown, rendered into an image.
class WarmCanvas : public QWidget
{
public:
    WarmCanvas() { resize(64, 64); }

    void paintStep(const std::function<void(QPainter&)>& step)
    {
        m_step = step;
        QImage image(size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        render(&image, {}, {}, {});
        m_step = {};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_step)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(Qt::black);
        m_step(painter);
    }

private:
    std::function<void(QPainter&)> m_step;
};

struct WarmState
{
    QPointer<QObject> owner;
    QList<IconId> icons;
};

// Shaped once and drawn at each position, rather than shaped again for each.
QList<QGlyphRun> shapedWarmText(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // On the baseline, as a painter draws a text at a point.
    line.setPosition(QPointF(0, -line.ascent()));
    layout.endLayout();
    return layout.glyphRuns();
}

// Step `index` of the warm-up: a font, a size of the icon font, or the icons asked for.
void warmStep(const WarmState& state, int index)
{
    // Made for the step and gone with it: no widget outlives the turn, whatever ends first.
    WarmCanvas canvas;
    if (index < kFontSteps) {
        // Unhinted text keeps a glyph for each quarter pixel it may start at: the font and
        // its glyphs at whole pixels first, the running text's at the other three quarters a
        // turn later.
        static const QString wholeText = printableAscii();
        static const QString quarterText = runningText();
        const bool whole = index % 2 == 0;
        const QList<QGlyphRun> runs = shapedWarmText(whole ? wholeText : quarterText, warmFont(index / 2));
        canvas.paintStep([&runs, whole](QPainter& painter) {
            for (const qreal x : whole ? QList<qreal>{0} : QList<qreal>{0.25, 0.5, 0.75}) {
                for (const QGlyphRun& run : runs)
                    painter.drawGlyphRun(QPointF(x, 32), run);
            }
        });
        return;
    }
    if (index < kFontSteps + kIconSizeSteps) {
        // The icon font with icons every signed-in frame shows, a size a step: the first also
        // reads the font's face, and each size is a font of its own to set up.
        canvas.paintStep([size = kIconSizes[index - kFontSteps]](QPainter& painter) {
            for (const char* name : {"search", "chevron-right", "chevron-up", "pin", "star", "plus"})
                Icons::paint(painter, QRectF(0, 0, size, size), IconId(name), Qt::black, size);
        });
        return;
    }
    canvas.paintStep([&state](QPainter& painter) {
        for (const int size : {14, 16}) {
            for (const IconId& icon : std::as_const(state.icons))
                Icons::paint(painter, QRectF(0, 0, size, size), icon, Qt::black, size);
        }
    });
}

// Runs step `index` a turn from now (a step below zero only waits its turn).
void warmLater(std::shared_ptr<WarmState> state, int index)
{
    if (!state->owner || index >= kWarmSteps)
        return;
    QObject* owner = state->owner;
    QTimer::singleShot(0, owner, [state, index] {
        if (index >= 0)
            warmStep(*state, index);
        warmLater(state, index + 1);
    });
}

} // namespace

void warmTextCachesInSteps(QObject* owner, QList<IconId> icons)
{
    auto state = std::make_shared<WarmState>();
    state->owner = owner;
    state->icons = std::move(icons);
    // Two turns of waiting: the window's show, posted before this, has its turn to itself.
    warmLater(std::move(state), -2);
}

} // namespace rurevuru
