#include "theme/kept_text.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <optional>
#include <unordered_map>

namespace rurevuru {
namespace {

// The flags under which drawText lays one line out as drawKeptText does.
constexpr int kKeptFlags = Qt::AlignHorizontal_Mask & ~Qt::AlignJustify;
constexpr int kPlainFlags = Qt::AlignVertical_Mask | Qt::TextSingleLine | Qt::TextDontClip |
                            Qt::TextShowMnemonic | Qt::TextHideMnemonic;

struct Key
{
    QString text;
    QFont font;
    int dpi;
    bool operator==(const Key&) const = default;
};

struct KeyHash
{
    std::size_t operator()(const Key& key) const noexcept
    {
        return qHashMulti(0, key.text, key.font, key.dpi);
    }
};

// One line as drawText lays it out: its glyphs placed from the line's top left, the
// advance it is aligned by, its width and height for the clip.
struct KeptLine
{
    QList<QGlyphRun> runs;
    // The same glyphs placed from the line's start on its baseline, made when first asked for.
    std::optional<QList<QGlyphRun>> onBaseline;
    qreal ascent = 0;
    qreal advance = 0;
    qreal width = 0;
    qreal height = 0;
};

bool plainText(const QString& text, int flags)
{
    if (text.isEmpty() || (flags & ~(kKeptFlags | kPlainFlags)) != 0)
        return false;
    const bool mnemonics = (flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic)) != 0;
    for (const QChar c : text) {
        // Control characters (tabs, line feeds) and line or paragraph separators break or
        // widen the line; an ampersand may be a mnemonic.
        if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
            c == QChar(0x7f) || (mnemonics && c == QLatin1Char('&')))
            return false;
        // Right-to-left text is aligned by rules of its own.
        if (c.unicode() >= 0x0590 && c.unicode() <= 0x08ff)
            return false;
        if (c.isSurrogate() || (c.unicode() >= 0xfb1d && c.unicode() <= 0xfefc))
            return false;
    }
    return true;
}

KeptLine& keptLine(const QString& text, const QFont& font, QPaintDevice* device)
{
    // Never destroyed: its glyphs hold font engines that are gone once the application is.
    static auto& kept = *new std::unordered_map<Key, KeptLine, KeyHash>;
    Key key{text, font, device != nullptr ? device->logicalDpiY() : 0};
    if (const auto found = kept.find(key); found != kept.end())
        return found->second;
    // Labels come and go with their pages; a bound keeps the texts of many pages.
    if (kept.size() >= 4096)
        kept.clear();
    QTextLayout layout(text, font, device);
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    KeptLine result;
    if (line.isValid()) {
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
        result.advance = line.horizontalAdvance();
        result.width = line.naturalTextWidth();
        result.ascent = line.ascent();
        result.height = line.ascent() + line.descent();
        result.runs = layout.glyphRuns();
    } else {
        layout.endLayout();
    }
    return kept.emplace(std::move(key), std::move(result)).first->second;
}

} // namespace

bool drawKeptText(QPainter& painter, const QRectF& box, int flags, const QString& text)
{
    if (!plainText(text, flags) || painter.layoutDirection() == Qt::RightToLeft ||
        painter.deviceTransform().type() > QTransform::TxScale)
        return false;
    const QFont font = painter.font();
    if (font.underline() || font.overline() || font.strikeOut())
        return false;
    const KeptLine& line = keptLine(text, font, painter.device());
    // Left to right, leading is left and trailing right.
    const int horizontal = flags & Qt::AlignHorizontal_Mask;
    qreal y = 0;
    if (flags & Qt::AlignBottom)
        y = box.height() - line.height;
    else if (flags & Qt::AlignVCenter)
        y = (box.height() - line.height) / 2;
    // The line's box, as drawText works it out to decide whether to clip.
    qreal boundsX = 0;
    qreal x = 0;
    if (horizontal & Qt::AlignRight) {
        boundsX = box.width() - line.width;
        x = box.width() - line.advance;
    } else if (horizontal & Qt::AlignHCenter) {
        boundsX = (box.width() - line.width) / 2;
        x = (box.width() - line.advance) / 2;
    }
    const QRectF bounds(box.x() + boundsX, box.y() + y, line.width, line.height);
    const bool clip = !(flags & Qt::TextDontClip) && !box.contains(bounds);
    if (clip) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    // The line's glyphs are placed from its start cut to 1/64 of a pixel (towards zero), as
    // the text engine cuts it, and their advances added to that.
    const QPointF origin(qreal(int((box.x() + x) * 64)) / 64, box.y() + y);
    for (const QGlyphRun& run : line.runs)
        painter.drawGlyphRun(origin, run);
    if (clip)
        painter.restore();
    return true;
}

bool drawKeptTextAt(QPainter& painter, const QPointF& baseline, const QString& text)
{
    if (!plainText(text, 0) || painter.layoutDirection() == Qt::RightToLeft ||
        painter.deviceTransform().type() > QTransform::TxScale)
        return false;
    const QFont font = painter.font();
    if (font.underline() || font.overline() || font.strikeOut())
        return false;
    KeptLine& line = keptLine(text, font, painter.device());
    if (!line.onBaseline) {
        line.onBaseline.emplace();
        for (QGlyphRun run : std::as_const(line.runs)) {
            QList<QPointF> positions = run.positions();
            for (QPointF& position : positions)
                position.ry() -= line.ascent;
            run.setPositions(positions);
            line.onBaseline->append(run);
        }
    }
    // As drawText does: the start cut to 1/64 of a pixel, the baseline as given.
    const QPointF origin(qreal(int(baseline.x() * 64)) / 64, baseline.y());
    for (const QGlyphRun& run : std::as_const(*line.onBaseline))
        painter.drawGlyphRun(origin, run);
    return true;
}

void drawTextKept(QPainter& painter, const QPointF& baseline, const QString& text)
{
    if (!drawKeptTextAt(painter, baseline, text))
        painter.drawText(baseline, text);
}

void drawTextKept(QPainter& painter, const QRectF& box, int flags, const QString& text)
{
    if (!drawKeptText(painter, box, flags, text))
        painter.drawText(box, flags, text);
}

namespace {

struct ElidedKey
{
    QString text;
    QFont font;
    qreal width;
    bool whole;
    bool operator==(const ElidedKey&) const = default;
};

struct ElidedHash
{
    std::size_t operator()(const ElidedKey& key) const noexcept
    {
        return qHashMulti(0, key.text, key.font, key.width, key.whole);
    }
};

QString elided(const QFont& font, const QString& text, qreal width, bool whole)
{
    // Never destroyed: its fonts would outlive the font database they came from.
    static auto& kept = *new std::unordered_map<ElidedKey, QString, ElidedHash>;
    ElidedKey key{text, font, width, whole};
    if (const auto found = kept.find(key); found != kept.end())
        return found->second;
    if (kept.size() >= 4096)
        kept.clear();
    QString result = whole ? QFontMetrics(font).elidedText(text, Qt::ElideRight, int(width))
                           : QFontMetricsF(font).elidedText(text, Qt::ElideRight, width);
    return kept.emplace(std::move(key), std::move(result)).first->second;
}

} // namespace

QString elidedKept(const QFont& font, const QString& text, qreal width)
{
    return elided(font, text, width, false);
}

QString elidedKeptWhole(const QFont& font, const QString& text, int width)
{
    return elided(font, text, width, true);
}

} // namespace rurevuru
