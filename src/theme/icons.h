#pragma once

#include <optional>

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
    // The icon in colour, and drawn disabled in the disabled colour (when not given, the
    // colour at 38 % of its opacity, so a disabled button's glyph reads as disabled).
    static QIcon icon(IconId icon, int size, const QColor& color, std::optional<QColor> disabled = {});
    // The same icon with a transparent margin at its trailing side, for buttons that set it
    // beside their label: the toolkit leaves 4 pixels itself, the margin makes up the rest.
    static QIcon buttonIcon(IconId icon, int size, const QColor& color, const QColor& disabled);
    // The box the button icon takes: its size plus the trailing margin.
    static QSize buttonIconSize(int size);
};

} // namespace rurevuru
