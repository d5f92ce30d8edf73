#pragma once

#include "theme/app_tokens.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

#include <optional>

namespace rurevuru {

enum class Brightness { Light, Dark };

enum class TextRole {
    DisplayLarge,
    HeadlineLarge,
    HeadlineMedium,
    HeadlineSmall,
    TitleLarge,
    TitleMedium,
    TitleSmall,
    BodyLarge,
    BodyMedium,
    BodySmall,
    LabelLarge,
    LabelMedium,
    LabelSmall,
};

// A resolved text style: font (family, pixel size, weight, letter spacing), colour and
// line height as a multiple of the font size.
struct TextStyle
{
    QFont font;
    QColor color;
    qreal lineHeight = 1.0;
};

// Everything a theme carries: its brightness, the token set (after the accent was
// applied) and the shadow colour of raised overlays.
struct ThemeData
{
    Brightness brightness = Brightness::Light;
    AppTokens tokens = AppTokens::light();
    QColor overlayShadowColor;

    bool isDark() const { return brightness == Brightness::Dark; }
    friend bool operator==(const ThemeData&, const ThemeData&) = default;
};

// The widget property that says which theme's rules of a paired style sheet apply to it:
// "light" or "dark".
inline constexpr char kThemeLookProperty[] = "themeLook";

inline const QString kInterFamily = QStringLiteral("Inter");
inline const QString kPlayfairFamily = QStringLiteral("Playfair Display");

// A font of the given family at a pixel size that may be fractional (12.5, 11.2).
QFont appFont(qreal pixelSize, int weight = 400, qreal letterSpacing = 0,
              const QString& family = kInterFamily);

// Pure builders of the light and the dark theme.
class AppTheme
{
public:
    static ThemeData light(std::optional<QColor> accent = std::nullopt);
    static ThemeData dark(std::optional<QColor> accent = std::nullopt);
    static AppTokens withAccent(const AppTokens& tokens, std::optional<QColor> accent);
    static QColor onAccent(const QColor& color);
    static ThemeData from(const AppTokens& tokens, Brightness brightness);

    // The text roles, given the text colour and the muted colour.
    static TextStyle textStyle(TextRole role, const QColor& text, const QColor& muted);
    static TextStyle textStyle(TextRole role, const AppTokens& tokens);
    static QFont textFont(TextRole role);
    static qreal textLineHeight(TextRole role);
    // The token a role is coloured with: foreground, or mutedForeground for the muted roles.
    static TokenRef textToken(TextRole role);

    static QColor overlayShadowColor(Brightness brightness);

    // The filled button's state rule: disabled gives base at 50 %, hovered or pressed the
    // hover colour, otherwise the base colour.
    static QColor overlay(bool disabled, bool hoveredOrPressed, const QColor& base, const QColor& hover);

    // What the toolkit needs: the palette, the application font and the one style sheet.
    static QPalette palette(const ThemeData& theme);
    static QFont applicationFont();
    // imageFolder, when given, holds the pictures the sheet refers to (see writeSheetImages).
    static QString styleSheet(const ThemeData& theme, const QString& imageFolder = {});
    // One sheet for a light and a dark theme: each rule of a theme's sheet applies only to
    // the widgets whose kThemeLookProperty names that theme (the style sets it as it polishes
    // a widget), so that a change between the two restyles widget by widget and never
    // changes the application's sheet.
    static QString pairedStyleSheet(const ThemeData& light, const ThemeData& dark,
                                    const QString& imageFolder = {});
    // A sheet's rules narrowed to the widgets whose kThemeLookProperty is `look`.
    static QString scopedStyleSheet(const QString& sheet, QStringView look);
    // Writes the drawn pictures the sheet needs for this theme (the drop-down chevron) into
    // the folder, made owner-only when missing, unless they are there already: their names
    // tell the colour and the drawing apart. Returns false when a file could not be written.
    static bool writeSheetImages(const ThemeData& theme, const QString& imageFolder);
};

} // namespace rurevuru
