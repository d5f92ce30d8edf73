#include "theme/icons.h"

#include "theme/app_fonts.h"
#include "theme/app_tokens.h"
#include "theme/spacing.h"

#include <QFile>
#include <QGlyphRun>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <unordered_map>

namespace rurevuru {
namespace {

// QPushButton and the common style put this much between an icon and its label.
constexpr int kToolkitIconGap = 4;

const QHash<QString, char32_t>& codepointMap()
{
    static const QHash<QString, char32_t> map = [] {
        // Only the name table, which the start reads while the typefaces are still loading.
        ensureAppFontResources();
        QHash<QString, char32_t> result;
        QFile file(QStringLiteral(":/fonts/lucide-codepoints.json"));
        if (!file.open(QIODevice::ReadOnly))
            return result;
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        result.reserve(object.size());
        for (auto it = object.begin(); it != object.end(); ++it)
            result.insert(it.key(), static_cast<char32_t>(it.value().toInt()));
        return result;
    }();
    return map;
}

// Icons drawn once per glyph, size and colours: every page makes the same buttons again,
// and drawing their glyphs at two pixel ratios each time was a good part of making them.
// The interface thread alone draws pixmaps, so one cache serves. Themes bring new colours;
// the cache starts over before it grows past what a few themes' icons need.
template <typename Draw>
QIcon cachedIcon(int kind, IconId icon, int size, const QColor& color, const QColor& disabled, Draw draw)
{
    struct Key
    {
        int kind;
        char32_t codepoint;
        int size;
        QRgb color;
        QRgb disabled;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash
    {
        std::size_t operator()(const Key& key) const noexcept
        {
            return qHashMulti(0, key.kind, uint(key.codepoint), key.size, key.color, key.disabled);
        }
    };
    static std::unordered_map<Key, QIcon, KeyHash> cache;
    const Key key{kind, icon.codepoint(), size, color.rgba(), disabled.rgba()};
    if (const auto found = cache.find(key); found != cache.end())
        return found->second;
    if (cache.size() >= 1024)
        cache.clear();
    return cache.emplace(key, draw()).first->second;
}

// One glyph of the icon font at one pixel size, shaped and placed in its box as the painter's
// drawText(box, AlignCenter) places it. Every paint of the sidebar, the top bar and each
// icon button drew its glyphs through a whole text layout; the glyph is shaped once instead
// and drawn again from it, in whatever colour and on whatever device (the painter rasterises
// it as it rasterised the text, so the pixels are the same).
struct KeptGlyph
{
    QList<QGlyphRun> runs;
    // Where drawText puts the line's top left, from the box's top left.
    QPointF offset;
    // The line's box as drawText works it out, from the box's top left: drawText clips to
    // the box when the line overflows it.
    QRectF line;
    // Where the glyph's ink reaches, from the box's top left.
    QRectF ink;
};

const KeptGlyph& keptGlyph(IconId icon, int pixelSize)
{
    // Never destroyed: its glyphs hold font engines that are gone once the application is.
    static auto& kept = *new std::unordered_map<quint64, KeptGlyph>;
    const quint64 key = (quint64(icon.codepoint()) << 32) | quint32(pixelSize);
    if (const auto found = kept.find(key); found != kept.end())
        return found->second;
    if (kept.size() >= 512)
        kept.clear();
    const qreal size = pixelSize;
    QTextLayout layout(icon.glyph(), Icons::font(size));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    KeptGlyph glyph;
    if (line.isValid()) {
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
        // The line's height as the painter measures it: its ascent and descent together.
        const qreal height = line.ascent() + line.descent();
        const qreal advance = line.horizontalAdvance();
        const qreal width = line.naturalTextWidth();
        glyph.offset = QPointF((size - advance) / 2, (size - height) / 2);
        glyph.line = QRectF((size - width) / 2, glyph.offset.y(), width, height);
        glyph.runs = layout.glyphRuns();
        for (const QGlyphRun& run : std::as_const(glyph.runs)) {
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < indexes.size(); ++i)
                glyph.ink |= run.rawFont().boundingRect(indexes[i]).translated(positions[i] + glyph.offset);
        }
    } else {
        layout.endLayout();
    }
    return kept.emplace(key, std::move(glyph)).first->second;
}

// Whether the painter maps logical pixels to device pixels by moving and scaling alone, the
// only mapping the kept glyph is drawn under (rotated icons take the text path).
bool plainMapping(const QPainter& painter)
{
    return painter.deviceTransform().type() <= QTransform::TxScale;
}

} // namespace

IconId::IconId(const char* name) : m_codepoint(Icons::codepoint(QString::fromUtf8(name))) {}

IconId::IconId(const QString& name) : m_codepoint(Icons::codepoint(name)) {}

QString IconId::glyph() const
{
    if (m_codepoint == 0)
        return {};
    return QString::fromUcs4(&m_codepoint, 1);
}

char32_t Icons::codepoint(QStringView name)
{
    return codepointMap().value(name.toString(), 0);
}

QString Icons::family()
{
    return QStringLiteral("lucide");
}

QFont Icons::font(qreal pixelSize)
{
    loadAppFonts();
    QFont font(family());
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

void Icons::paint(QPainter& painter, const QRectF& box, IconId icon, const QColor& color, qreal size)
{
    if (icon.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(color);
    const QRectF glyphBox(box.center().x() - size / 2, box.center().y() - size / 2, size, size);
    const int pixelSize = qMax(1, qRound(size));
    if (pixelSize != size || !plainMapping(painter)) {
        painter.setFont(font(size));
        painter.drawText(glyphBox, Qt::AlignCenter, icon.glyph());
        painter.restore();
        return;
    }
    const KeptGlyph& glyph = keptGlyph(icon, pixelSize);
    // The text engine places the glyph from its line's start cut to 1/64 of a pixel, towards zero.
    const QPointF origin(qreal(int((glyphBox.x() + glyph.offset.x()) * 64)) / 64, glyphBox.y() + glyph.offset.y());
    // drawText clips to the box when the line overflows it; the clip changes no pixel when
    // the ink stays a pixel inside the box, and costs a clip region when set.
    if (!glyphBox.contains(glyph.line.translated(glyphBox.topLeft())) && !glyphBox.adjusted(1, 1, -1, -1).contains(glyph.ink.translated(glyphBox.topLeft())))
        painter.setClipRect(glyphBox, Qt::IntersectClip);
    for (const QGlyphRun& run : glyph.runs)
        painter.drawGlyphRun(origin, run);
    painter.restore();
}

QPixmap Icons::pixmap(IconId icon, int size, const QColor& color, qreal devicePixelRatio)
{
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(painter, QRectF(0, 0, size, size), icon, color, size);
    return pixmap;
}

QIcon Icons::icon(IconId icon, int size, const QColor& color, std::optional<QColor> disabled)
{
    const QColor dim = disabled.value_or(withOpacity(color, color.alphaF() * kDisabledOpacity));
    return cachedIcon(0, icon, size, color, dim, [&] {
        QIcon result;
        for (const qreal ratio : {1.0, 2.0}) {
            result.addPixmap(pixmap(icon, size, color, ratio), QIcon::Normal);
            result.addPixmap(pixmap(icon, size, dim, ratio), QIcon::Disabled);
        }
        return result;
    });
}

QSize Icons::buttonIconSize(int size)
{
    return {size + space::iconGap - kToolkitIconGap, size};
}

QIcon Icons::buttonIcon(IconId icon, int size, const QColor& color, const QColor& disabled)
{
    return cachedIcon(1, icon, size, color, disabled, [&] {
        const QSize box = buttonIconSize(size);
        QIcon result;
        for (const qreal ratio : {1.0, 2.0}) {
            for (const auto& [mode, tone] :
                 {std::pair{QIcon::Normal, color}, std::pair{QIcon::Disabled, disabled}}) {
                QPixmap pixmap(box * ratio);
                pixmap.setDevicePixelRatio(ratio);
                pixmap.fill(Qt::transparent);
                QPainter painter(&pixmap);
                paint(painter, QRectF(0, 0, size, size), icon, tone, size);
                painter.end();
                result.addPixmap(pixmap, mode);
            }
        }
        return result;
    });
}

} // namespace rurevuru
