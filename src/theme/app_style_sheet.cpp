/*
 * Fills a style sheet template with a theme's colours, and can join the light and dark results
 * into one sheet in which every selector tests the look that AppStyle::polish stores on the
 * widget. Placeholders are replaced first and the selectors scoped afterwards, on the finished
 * text. The drop-down arrow is a picture on disk: the sheet only names the file, and the two write
 * functions create it. They and the sheet get the path from the same helper, so all must be given
 * the same theme colour and folder.
 */
#include "theme/app_theme.h"

#include "data/files/private_files.h"
#include "theme/icons.h"
#include "theme/sheet_images.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

namespace rurevuru {
namespace {

// The application-wide style sheet. ${token} is a colour of the token set, ${token@35} the
// same colour with its opacity replaced by 35 %, ${fieldFill} the fill of drop-down fields,
// ${destructiveOutline} destructive moved 45 % of the way toward border.
// Sizes include the 1-pixel borders: a 34-pixel content box plus two borders is 36 high.
const char* const kStyleSheet = R"QSS(
QToolTip {
    background: ${popover}; color: ${popoverForeground};
    border: 1px solid ${border}; border-radius: 6px;
    padding: 5px 7px; font-family: "Inter"; font-size: 12px; font-weight: 500;
}

QPushButton {
    font-family: "Inter"; font-size: 14px; font-weight: 500;
    background: ${background}; color: ${foreground};
    border: 1px solid ${border}; border-radius: 8px;
    padding: 0px 15px; min-height: 34px; min-width: 0px;
    icon-size: 16px;
}
QPushButton:hover, QPushButton:pressed, QPushButton:checked {
    background: ${accent}; color: ${accentForeground};
}
QPushButton:disabled { background: ${background}; color: ${foreground@38}; }
QPushButton[variant="filled"] {
    background: ${primary}; color: ${primaryForeground}; border-color: transparent;
}
QPushButton[variant="filled"]:hover, QPushButton[variant="filled"]:pressed {
    background: ${primary@90}; color: ${primaryForeground};
}
QPushButton[variant="filled"]:disabled {
    background: ${primary@50}; color: ${primaryForeground};
}
QPushButton[variant="tonal"] {
    background: ${secondary}; color: ${secondaryForeground}; border-color: transparent;
}
QPushButton[variant="tonal"]:hover, QPushButton[variant="tonal"]:pressed {
    background: ${accent}; color: ${accentForeground};
}
QPushButton[variant="tonal"]:disabled { background: ${secondary@50}; color: ${secondaryForeground@38}; }
QPushButton[variant="destructive"] {
    background: ${destructive}; color: ${destructiveForeground}; border-color: transparent;
}
QPushButton[variant="destructive"]:hover, QPushButton[variant="destructive"]:pressed {
    background: ${destructive@90};
}
QPushButton[variant="destructive"]:disabled { background: ${destructive@50}; }
QPushButton[variant="destructive-outlined"] {
    color: ${destructive}; border-color: ${destructiveOutline};
}
QPushButton[variant="destructive-outlined"]:hover, QPushButton[variant="destructive-outlined"]:pressed {
    background: ${accent}; color: ${destructive};
}
QPushButton[variant="destructive-outlined"]:disabled { color: ${destructive@38}; }
QPushButton[variant="text"] { background: transparent; border-color: transparent; }
QPushButton[variant="text"]:hover, QPushButton[variant="text"]:pressed {
    background: ${accent}; color: ${accentForeground};
}
QPushButton[small="true"] { padding: 0px 11px; min-height: 30px; max-height: 30px; }
QPushButton[small="true"][tap="true"] { padding: 0px 9px; min-width: 24px; min-height: 36px; max-height: 36px; }
QPushButton[variant="icon"], QToolButton {
    background: transparent; color: ${foreground};
    border: 1px solid transparent; border-radius: 8px;
    padding: 0px; min-width: 34px; max-width: 34px; min-height: 34px; max-height: 34px;
    icon-size: 16px;
}
QPushButton[variant="icon"]:hover, QPushButton[variant="icon"]:pressed,
QToolButton:hover, QToolButton:pressed, QToolButton:checked {
    background: ${accent}; color: ${accentForeground};
}
QPushButton[variant="icon"]:disabled, QToolButton:disabled {
    background: transparent; color: ${foreground@38};
}
QPushButton[square="true"] { padding: 0px; min-width: 34px; max-width: 34px; }
QPushButton[square="true"][small="true"] { min-width: 30px; max-width: 30px; }
QPushButton[variant="icon"][small="true"], QToolButton[small="true"] {
    min-width: 30px; max-width: 30px; min-height: 30px; max-height: 30px;
}
QToolButton::menu-indicator { image: none; width: 0px; }

QLineEdit, QPlainTextEdit, QTextEdit, QAbstractSpinBox {
    background: transparent; color: ${foreground};
    border: 1px solid ${input}; border-radius: 8px;
    selection-background-color: ${primary@18}; selection-color: ${foreground};
    font-family: "Inter"; font-size: 14px;
}
QLineEdit, QAbstractSpinBox { padding: 0px 11px; min-height: 34px; }
QLineEdit[size="small"] { min-height: 30px; }
QPlainTextEdit, QTextEdit { padding: 4px 7px; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QAbstractSpinBox:focus {
    border-color: ${ring};
}
QLineEdit[error="true"], QPlainTextEdit[error="true"], QTextEdit[error="true"] {
    border-color: ${destructive};
}
QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled, QAbstractSpinBox:disabled {
    color: ${mutedForeground};
}
QLineEdit:read-only { background: transparent; }
QLineEdit[variant="bare"], QLineEdit[variant="bare"]:focus {
    border: none; background: transparent; padding: 0px; font-size: 15px;
}
QLineEdit[variant="timer"], QLineEdit[variant="timer"]:focus {
    border: none; background: transparent; padding: 0px; font-size: 27px; font-weight: 600;
}
QLineEdit[filled="true"] { background: ${background}; }
QLineEdit[variant="tile"] {
    background: ${secondary}; color: ${secondaryForeground}; border: 1px solid transparent;
    padding: 0px 4px; min-height: 46px; max-height: 46px; font-size: 18px; font-weight: 700;
}
QLineEdit[variant="tile"]:focus { border-color: ${ring}; }
QLineEdit[variant="tile"]:disabled { color: ${secondaryForeground}; }
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { width: 0px; border: none; }

QComboBox {
    background: ${fieldFill}; color: ${foreground};
    border: 1px solid ${input}; border-radius: 8px;
    padding: 0px 8px 0px 11px; min-height: 34px;
    font-family: "Inter"; font-size: 14px;
}
QComboBox:focus, QComboBox:on { border-color: ${ring}; }
QComboBox::drop-down { border: none; width: 24px; subcontrol-position: center right; }
QComboBox QAbstractItemView {
    background: ${popover}; color: ${popoverForeground};
    border: 1px solid ${border}; padding: 4px; outline: 0px;
    selection-background-color: ${accent}; selection-color: ${accentForeground};
}

QMenu {
    background: ${popover}; color: ${popoverForeground};
    border: 1px solid ${border}; border-radius: 8px; padding: 4px;
    font-family: "Inter"; font-size: 14px;
}
QMenu::item {
    background: transparent; color: ${popoverForeground};
    padding: 6px 8px; min-height: 20px; border-radius: 6px;
}
QMenu::item:selected { background: ${accent}; color: ${accentForeground}; }
QMenu::item:disabled, QMenu::item:disabled:selected {
    background: transparent; color: ${mutedForeground};
}
QMenu::separator { height: 1px; background: ${border}; margin: 4px 0px; }
QMenu::icon { padding-left: 8px; }

QCheckBox, QRadioButton { spacing: 8px; color: ${foreground}; font-size: 14px; }

QScrollArea { background: transparent; border: none; }
QScrollArea > QWidget#qt_scrollarea_viewport { background: transparent; }

QTabWidget::pane { border: none; }
QTabBar::tab {
    background: transparent; color: ${mutedForeground};
    padding: 0px 12px; min-height: 28px; margin: 3px;
    border-radius: 8px; font-family: "Inter"; font-size: 14px; font-weight: 500;
}
QTabBar::tab:selected { background: ${background}; color: ${foreground}; }

QHeaderView { background: ${card}; border: none; }
QHeaderView::section {
    background: ${card}; color: ${mutedForeground};
    border: none; border-bottom: 1px solid ${border};
    padding: 10px 16px; font-family: "Inter"; font-size: 14px; font-weight: 500;
}
QTableView, QTreeView, QListView {
    background: ${card}; color: ${foreground}; border: 1px solid ${border};
    gridline-color: ${border}; outline: 0px;
    selection-background-color: ${accent}; selection-color: ${accentForeground};
}
/* A list that is part of a card's body (a table's rows under its header row) takes the
   card's surface and frame. */
QListView[inCard="true"] { background: transparent; border: none; }
QTableView::item, QTreeView::item, QListView::item { border-radius: 6px; padding: 0px 8px; }
QTableView::item:hover, QTreeView::item:hover, QListView::item:hover { background: ${accent}; }
QTableView::item:selected, QTreeView::item:selected, QListView::item:selected {
    background: ${accent}; color: ${accentForeground};
}

QSlider::groove:horizontal { height: 6px; background: ${muted}; border-radius: 3px; }
QSlider::sub-page:horizontal { background: ${primary}; border-radius: 3px; }
QSlider::handle:horizontal {
    background: ${background}; border: 1px solid ${border};
    width: 14px; height: 14px; margin: -5px 0px; border-radius: 8px;
}

QProgressBar {
    background: ${muted}; border: none; border-radius: 4px;
    min-height: 8px; max-height: 8px; color: transparent;
}
QProgressBar::chunk { background: ${foreground}; border-radius: 4px; }

QDialog { background: ${popover}; color: ${popoverForeground}; }
QFrame[frameShape="4"] { border: none; background: ${border}; min-height: 1px; max-height: 1px; }
QFrame[frameShape="5"] { border: none; background: ${border}; min-width: 1px; max-width: 1px; }

)QSS";

// Gives #AARRGGBB, with alpha first, which is the order Qt's style sheets read; web CSS puts alpha
// last.
QString cssColor(const QColor& color)
{
    return color.name(QColor::HexArgb);
}

// Raised whenever the pictures are drawn differently (another size, scale or glyph), so a
// kept file of the old drawing is never taken for the new one.
constexpr int kSheetImagesVersion = 1;

// Colour and version are both in the name, so a changed colour leads to a new file and themes with
// the same mutedForeground share one. Opaque #737373 gives chevron-down-v1-ff737373.png; the zero
// padding keeps the colour at eight digits even when alpha is small.
QString chevronFile(const ThemeData& theme, const QString& folder)
{
    const QColor color = theme.tokens.mutedForeground;
    return QDir(folder).filePath(QStringLiteral("chevron-down-v%1-%2.png")
                                     .arg(kSheetImagesVersion)
                                     .arg(color.rgba(), 8, 16, QLatin1Char('0')));
}

// Encodes in memory, so that the file can later be replaced in one go. An empty result means the
// encoding failed, and callers then write nothing.
QByteArray chevronPng(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return png;
}

// Drawn at 16 pixels, the size the sheet gives the arrow, with a scale of 2 for sharp edges on
// dense screens. The pixmap ties this to the interface thread; the QImage it returns may be passed
// to another.
QImage chevronImage(const ThemeData& theme)
{
    return Icons::pixmap(IconId(IconName::chevronDown), 16, theme.tokens.mutedForeground, 2.0).toImage();
}

// Where a selector's scope goes: just after the element name of its last compound (the
// widget the rule styles), ahead of its other conditions, so that a rule of the other theme
// is set aside at its first test. Every selector gains the same one attribute, so the rules
// rank against each other as they did.
qsizetype scopePosition(QStringView selector)
{
    // Start of the last compound seen so far. In "QComboBox QAbstractItemView" the space moves it
    // to 10 and the name ends at 27, so the scope lands after the item view, not after the combo
    // box.
    qsizetype start = 0;
    QChar quote;
    // Inside brackets a ~ belongs to an attribute operator such as ~=, and a space there separates
    // nothing, so combinators count only at depth 0. Quoted text is skipped altogether, brackets
    // included.
    int brackets = 0;
    for (qsizetype i = 0; i < selector.size(); ++i) {
        const QChar c = selector[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('[')) {
            ++brackets;
        } else if (c == QLatin1Char(']')) {
            --brackets;
        } else if (brackets == 0 && (c.isSpace() || c == QLatin1Char('>') || c == QLatin1Char('+') ||
                                     c == QLatin1Char('~'))) {
            // Runs once for each character of a separator: in "QScrollArea > QWidget#name" the
            // space, the > and the second space each move it on, ending at the Q of QWidget. A
            // trailing space would push it past the whole selector, so the caller trims first.
            start = i + 1;
        }
    }
    // Reads the element name and stops at the first [, :, # or similar. A compound with no name
    // gives end == start, and the scope then goes in front of its conditions.
    qsizetype end = start;
    while (end < selector.size() &&
           (selector[end].isLetterOrNumber() || selector[end] == QLatin1Char('_') ||
            selector[end] == QLatin1Char('-') || selector[end] == QLatin1Char('*')))
        ++end;
    return end;
}

} // namespace

// Copies the sheet rule by rule, adding the look's attribute to each selector and leaving the
// bodies as they are. With the look "dark", "QTextEdit:focus, QMenu { ... }" becomes
// "QTextEdit[...="dark"]:focus, QMenu[...="dark"] { ... }".
QString AppTheme::scopedStyleSheet(const QString& sheet, QStringView look)
{
    const QString scope = QStringLiteral("[%1=\"%2\"]").arg(QLatin1String(kThemeLookProperty), look);
    QString result;
    result.reserve(sheet.size() + sheet.size() / 4);
    qsizetype at = 0;
    while (at < sheet.size()) {
        const qsizetype open = sheet.indexOf(QLatin1Char('{'), at);
        const qsizetype comment = sheet.indexOf(QLatin1String("/*"), at);
        // A comment that starts before the next brace is copied unchanged, so braces and commas in
        // its text are not taken for rules. One that is never closed takes the rest of the sheet
        // with it.
        if (comment >= 0 && (open < 0 || comment < open)) {
            const qsizetype end = sheet.indexOf(QLatin1String("*/"), comment + 2);
            const qsizetype next = end < 0 ? sheet.size() : end + 2;
            result += QStringView(sheet).mid(at, next - at);
            at = next;
            continue;
        }
        // No further rule: what is left, such as closing blank lines, is kept as it stands.
        if (open < 0) {
            result += QStringView(sheet).mid(at);
            break;
        }
        // Every selector of a list needs its own scope, as one left without it would apply to both
        // looks. The split is on plain commas, so attribute values must not contain any.
        const QStringList selectors = sheet.mid(at, open - at).split(QLatin1Char(','));
        if (!result.isEmpty())
            result += QLatin1Char('\n');
        for (qsizetype i = 0; i < selectors.size(); ++i) {
            const QString selector = selectors[i].trimmed();
            const qsizetype position = scopePosition(selector);
            if (i > 0)
                result += QStringLiteral(", ");
            result += QStringView(selector).left(position);
            result += scope;
            result += QStringView(selector).mid(position);
        }
        // The body ends at the first closing brace, so rules cannot be nested. If there is none,
        // the rest of the sheet is taken as the body.
        const qsizetype close = sheet.indexOf(QLatin1Char('}'), open);
        const qsizetype next = close < 0 ? sheet.size() : close + 1;
        result += QLatin1Char(' ');
        result += QStringView(sheet).mid(open, next - open);
        at = next;
    }
    return result;
}

// Both looks live in one sheet, so widgets of either can exist side by side, and a widget changes
// look through its property while the sheet stays the same.
QString AppTheme::pairedStyleSheet(const ThemeData& light, const ThemeData& dark, const QString& imageFolder)
{
    // The two words must match those AppStyle::polish sets; a widget that carries neither gets no
    // rule from either half.
    return scopedStyleSheet(styleSheet(light, imageFolder), u"light") + QLatin1Char('\n') +
           scopedStyleSheet(styleSheet(dark, imageFolder), u"dark");
}

// Does all its work before returning, so the picture is there once this gives true. It draws with
// the icon font when the file is missing, so the font must be loaded by then. False means the
// folder, the encoding or the write failed.
bool AppTheme::writeSheetImages(const ThemeData& theme, const QString& imageFolder)
{
    // Every file is written whole or not at all, so one that is there is complete.
    const QString file = chevronFile(theme, imageFolder);
    if (QFileInfo::exists(file))
        return true;
    if (!private_files::ensureFolder(imageFolder))
        return false;
    const QByteArray png = chevronPng(chevronImage(theme));
    return !png.isEmpty() && private_files::replace(file, png);
}

QFuture<void> writeSheetImagesLater(const ThemeData& theme, const QString& imageFolder)
{
    const QString file = chevronFile(theme, imageFolder);
    // Nothing to do: the empty future holds no work to wait for.
    if (QFileInfo::exists(file))
        return {};
    // Drawn here, where the icon font may be used; encoded and synced to the disk away from
    // the interface. A writer racing this one replaces the file with the same bytes.
    const QImage image = chevronImage(theme);
    // The lambda holds its own copies of the paths and the image, since the caller's theme and
    // folder may be gone by the time it runs. The future tells only that the work has ended; a
    // failed write is not reported, and the file stays missing until a later call tries again.
    return QtConcurrent::run([file, image, imageFolder] {
        if (private_files::ensureFolder(imageFolder)) {
            const QByteArray png = chevronPng(image);
            if (!png.isEmpty())
                private_files::replace(file, png);
        }
    });
}

QString AppTheme::styleSheet(const ThemeData& theme, const QString& imageFolder)
{
    // Group 1 is the name, group 2 the optional percentage: ${primary@90} gives "primary" and
    // "90", ${primary} leaves the second empty. Being static, the pattern is compiled once for all
    // calls.
    static const QRegularExpression placeholder(QStringLiteral(R"(\$\{(\w+)(?:@(\d+))?\})"));
    const QString source = QString::fromUtf8(kStyleSheet);
    const AppTokens& tokens = theme.tokens;
    QString result;
    result.reserve(source.size() + source.size() / 4);
    qsizetype last = 0;
    auto it = placeholder.globalMatch(source);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // The text between the previous placeholder and this one goes through unchanged.
        result += QStringView(source).mid(last, match.capturedStart() - last);
        const QString name = match.captured(1);
        QColor color;
        // The two derived colours are tested before the token table. In a dark theme drop-down
        // fields take the card colour, in a light one the background.
        if (name == QLatin1String("fieldFill")) {
            color = theme.isDark() ? tokens.card : tokens.background;
        } else if (name == QLatin1String("destructiveOutline")) {
            // At 0.45 a channel of 200 in destructive and 100 in border becomes 155.
            color = lerpColor(tokens.destructive, tokens.border, 0.45);
        } else if (TokenRef token = tokenByName(name)) {
            // A TokenRef points to a member of AppTokens, so the same lookup by name serves every
            // theme; it tests false for a name that is not a token.
            color = tokens.*token;
        }
        // Comes after the colour is chosen, so a percentage works on the derived colours as well
        // as on plain tokens.
        if (!match.captured(2).isEmpty())
            color = withOpacity(color, match.captured(2).toInt() / 100.0);
        result += cssColor(color);
        last = match.capturedEnd();
    }
    // Adds what follows the last placeholder, which is still to be copied when the loop ends.
    result += QStringView(source).mid(last);
    // Without a folder there is no picture to name, and the arrow rule is left out. It is added
    // after the replacement, so a path containing ${ is not mistaken for a placeholder.
    if (!imageFolder.isEmpty()) {
        QString path = chevronFile(theme, imageFolder);
        // A backslash starts an escape in style sheet strings, so Windows separators are turned
        // into slashes, which Qt accepts on every platform.
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        result += QStringLiteral("QComboBox::down-arrow { image: url(\"%1\"); width: 16px; "
                                 "height: 16px; }\n")
                      .arg(path);
    }
    return result;
}

} // namespace rurevuru
