#include "theme/icons.h"

#include "theme/app_fonts.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

namespace rurevuru {
namespace {

const QHash<QString, char32_t>& codepointMap()
{
    static const QHash<QString, char32_t> map = [] {
        loadAppFonts();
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

QIcon Icons::icon(IconId icon, int size, const QColor& color)
{
    QIcon result;
    result.addPixmap(pixmap(icon, size, color, 1.0));
    result.addPixmap(pixmap(icon, size, color, 2.0));
    return result;
}

} // namespace rurevuru
