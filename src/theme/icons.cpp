#include "theme/icons.h"

#include "theme/app_fonts.h"
#include "theme/app_tokens.h"
#include "theme/spacing.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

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
    painter.setFont(font(size));
    painter.setPen(color);
    const QRectF glyphBox(box.center().x() - size / 2, box.center().y() - size / 2, size, size);
    painter.drawText(glyphBox, Qt::AlignCenter, icon.glyph());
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
