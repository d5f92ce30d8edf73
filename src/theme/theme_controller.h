#pragma once

#include "theme/app_theme.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

class QWidget;

namespace rurevuru {

class Clock;
class ControllerTimer;
class HiddenPageRestyle;
class ThemeFadeOverlay;
class TimerSource;

// Holds the theme in force for the whole application and applies it (palette, font, style
// sheet). The application owns one; while none exists every lookup answers with the light
// theme.
//
// A change of theme is shown over 200 ms, linearly: a picture of each window in the old look
// covers it, the new theme is put in force beneath, and the picture fades out once the new
// look is whole. For flat colours this is the same, pixel by pixel, as moving every token
// along AppTokens::lerp, and it costs one restyling instead of one per frame. The covered
// windows are restyled a few widgets a turn beneath their pictures, and the pages kept out of
// sight after the fade (or at once, as one shows). displayedTokens() gives the in-between set
// for anything that wants the colours on screen at this instant.
//
// The change is timed by the clock and drawn on the timers it is given (the system's by
// default), so that tests can step through it.
class ThemeController : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTransitionMs = 200;
    static constexpr int kFrameMs = 16;

    explicit ThemeController(QObject* parent = nullptr);
    // The clock and the timers are borrowed and must outlive the controller.
    ThemeController(const Clock& clock, TimerSource& timers, QObject* parent = nullptr);
    ~ThemeController() override;

    static ThemeController* instance();

    // The theme in force: what every component paints with.
    const ThemeData& theme() const { return m_theme; }
    const AppTokens& tokens() const { return m_theme.tokens; }
    // The colours on screen right now: between the old and the new set during a change.
    AppTokens displayedTokens() const;
    bool isAnimating() const;

    void setTheme(const ThemeData& theme, bool animate = true);
    void setAppearance(Brightness brightness, std::optional<QColor> accent, bool animate = true);

    // Whether the application's palette and style sheet are written (on by default).
    void setApplyToApplication(bool apply) { m_applyToApp = apply; }
    // Where the pictures the style sheet refers to are kept from one start to the next, so
    // that a start draws none it drew before. Without one they are drawn into a temporary
    // folder of the controller's own, made when first needed.
    void setImageFolder(const QString& folder)
    {
        m_imageFolder = folder;
        m_sheetThemes.clear();
    }

signals:
    // The theme in force changed (emitted once per change, before the fade starts).
    void themeChanged();
    // The colours on screen moved (every frame of a change, and once at its end).
    void tokensChanged();

private:
    void step();
    // Puts the theme in force; `lookChanged` when the widgets change between the light and
    // the dark look.
    void apply(bool lookChanged);
    // The application's font, style and palette in the theme; false when not applied.
    bool applyPalette();
    // The style sheet of a theme, with the pictures it names written.
    QString sheetFor(const ThemeData& theme);
    // The steps of an animated change's sheet, a turn each.
    void takeOffSheet();
    void putOnSheet();
    void endSheetSteps();
    bool eventFilter(QObject* watched, QEvent* event) override;
    void coverWindows();
    void drawNewLooks();
    void uncoverWindows();
    void dropOverlays();
    double progress() const;
    // Whether the covered windows are still being restyled or their new looks drawn.
    bool drawingNewLooks() const;

    ThemeData m_theme;
    AppTokens m_fromTokens;
    const Clock& m_clock;
    std::unique_ptr<ControllerTimer> m_frames;
    // Draws the windows' new looks and then uncovers them, a band a turn.
    std::unique_ptr<ControllerTimer> m_bands;
    std::int64_t m_startedMs = 0;
    bool m_applyToApp = true;
    QList<QPointer<ThemeFadeOverlay>> m_overlays;
    // The pages out of sight, restyled after a change rather than in its turn.
    std::unique_ptr<HiddenPageRestyle> m_hiddenPages;
    // The other brightness's pictures being written on workers, waited for as this goes.
    QList<QFuture<void>> m_imageWrites;
    bool m_restyling = false;
    // The sheet's step still to come, and the sheet put on in the step after the old one
    // was taken off.
    enum class SheetStep { None, TakeOff, PutOn };
    SheetStep m_sheetStep = SheetStep::None;
    QString m_pendingSheet;
    // The last sheet made, and the themes it holds the looks of.
    QString m_sheet;
    QList<ThemeData> m_sheetThemes;
    // A widget never shown whose own sheet keeps the toolkit's knowledge of the styled
    // widgets alive while the application's sheet is off.
    QPointer<QWidget> m_sheetKeeper;
    QString imageFolder();

    // Drawn pictures the style sheet refers to by file name.
    QString m_imageFolder;
    std::unique_ptr<QTemporaryDir> m_temporaryImages;
};

// The theme and tokens in force at a widget's place; the light theme when no controller exists.
const ThemeData& themeFor(const QWidget* widget);
const AppTokens& tokensFor(const QWidget* widget);
bool isDarkTheme(const QWidget* widget);

// The narrow layout is used below 1024 logical pixels of window width.
bool isMobileLayoutWidth(qreal width);
bool isMobileLayout(const QWidget* widget);

} // namespace rurevuru
