#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

namespace rurevuru {

// Names of the icons that the shared components draw by their role.
namespace IconName {
inline constexpr const char* pin = "pin";
inline constexpr const char* check = "check";
inline constexpr const char* chevronDown = "chevron-down";
inline constexpr const char* chevronUp = "chevron-up";
inline constexpr const char* chevronRight = "chevron-right";
inline constexpr const char* close = "x";
inline constexpr const char* alert = "circle-alert";
inline constexpr const char* menu = "menu";
} // namespace IconName

// One glyph of the icon font, named by its Lucide name ("circle-alert") or by code point.
class IconId
{
public:
    IconId() = default;
    IconId(char32_t codepoint) : m_codepoint(codepoint) {}
    IconId(const char* name);
    IconId(const QString& name);

    char32_t codepoint() const { return m_codepoint; }
    bool isNull() const { return m_codepoint == 0; }
    QString glyph() const;

    friend bool operator==(const IconId&, const IconId&) = default;

private:
    char32_t m_codepoint = 0;
};

// Draws the glyphs of the icon font. Icons are drawn at 16 logical pixels unless a
// component says otherwise.
class Icons
{
public:
    static constexpr int kDefaultSize = 16;

    // The code point of a Lucide name, or 0 when the name is unknown.
    static char32_t codepoint(QStringView name);
    static QString family();
    static QFont font(qreal pixelSize);

    static void paint(QPainter& painter, const QRectF& box, IconId icon, const QColor& color,
                      qreal size = kDefaultSize);
    static QPixmap pixmap(IconId icon, int size, const QColor& color, qreal devicePixelRatio = 2.0);
    static QIcon icon(IconId icon, int size, const QColor& color);
};

} // namespace rurevuru
