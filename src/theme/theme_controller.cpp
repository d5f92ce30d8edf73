#include "theme/theme_controller.h"

#include "platform/clock.h"
#include "platform/timer_source.h"
#include "theme/app_fonts.h"
#include "theme/app_style.h"
#include "theme/focus_ring.h"
#include "theme/hidden_page_restyle.h"
#include "theme/out_of_sight_layout.h"
#include "theme/return_presses_button.h"
#include "theme/sheet_images.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <cstring>
#include <vector>
#include <QtMath>

namespace rurevuru {

// A picture of a window in its old look, laid over the window and fading out. It covers the
// window whole, so what lies beneath is not painted again for every frame of the fade: it
// draws the window's new look beneath the old one from a picture of its own, made a band a
// turn just after the change. Once faded, it uncovers the window a band a turn, so that the
// window's first paint in its new look is spread over turns too.
//
// Where the platform keeps the window's pixels in an image, the old look is that image as it
// stands: the overlay paints nothing into it until the new look is whole, and nothing beneath
// an opaque cover is painted, so the pixels stay as they were, and they are copied a band a
// turn beside the new look's bands rather than all in the turn of the change.
class ThemeFadeOverlay : public QWidget
{
public:
    static constexpr int kBand = 120;

    // `picture` is the old look, or null to take it from the window's backing store.
    ThemeFadeOverlay(QWidget* window, QImage picture) : QWidget(window), m_picture(std::move(picture))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(window->rect());
        raise();
        show();
    }

    ~ThemeFadeOverlay() override
    {
        keepForNext(std::move(m_newLook));
        if (!m_lost)
            keepForNext(std::move(m_picture));
    }

    // The window's pixels as the platform keeps them, when it keeps them in an image of the
    // window's size.
    static const QImage* storeImageOf(const QWidget* window)
    {
        QBackingStore* store = window->backingStore();
        if (store == nullptr)
            return nullptr;
        const auto* image = dynamic_cast<const QImage*>(store->paintDevice());
        if (image == nullptr || image->isNull() || image->size() != window->size() * window->devicePixelRatioF())
            return nullptr;
        return image;
    }

    void setOpacity(qreal opacity)
    {
        m_opacity = opacity;
        update();
    }

    // Paints the next band of the window beneath into the picture of its new look (and
    // copies the old look's band beside it); true once the picture is whole.
    bool drawNextBand()
    {
        QWidget* window = parentWidget();
        if (m_drawn >= window->height())
            return true;
        const qreal ratio = window->devicePixelRatioF();
        if (m_drawn == 0)
            m_newLook = imageFor(window->size() * ratio, QImage::Format_ARGB32_Premultiplied, ratio);
        const QRect band(0, m_drawn, window->width(), std::min(kBand, window->height() - m_drawn));
        copyOldLook(band);
        // Leaves itself out of the picture: the window is drawn as it is beneath.
        m_leftOut = true;
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        {
            const OutOfSightLayoutHeld held(window);
            window->render(&m_newLook, band.topLeft(), QRegion(band));
        }
        setAttribute(Qt::WA_OpaquePaintEvent, true);
        m_leftOut = false;
        m_drawn += band.height();
        if (m_drawn >= window->height())
            update();
        return m_drawn >= window->height();
    }

    bool hasNewLook() const { return m_drawn > 0 && m_drawn >= parentWidget()->height(); }
    // Whether the overlay has yet to draw the window's new look.
    bool stillDrawing() const { return !hasNewLook(); }

    // Uncovers the next band of the window; true once nothing is covered.
    bool uncoverNextBand()
    {
        m_opacity = 0.0;
        const int top = y() + kBand;
        if (top >= parentWidget()->height())
            return true;
        setGeometry(0, top, width(), parentWidget()->height() - top);
        return false;
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (m_leftOut)
            return;
        QPainter painter(this);
        painter.setClipRegion(event->region());
        if (!hasNewLook()) {
            if (!m_picture.isNull() && !m_copying) {
                painter.drawImage(0, -y(), m_picture);
                return;
            }
            // Still taken from the window's pixels: they are left as they are, or drawn
            // from where they are kept when the window is drawn elsewhere (a grab).
            const QImage* store = storeImageOf(parentWidget());
            if (store != nullptr && painter.paintEngine()->paintDevice() != store)
                painter.drawImage(0, -y(), *store);
            return;
        }
        painter.drawImage(0, -y(), m_newLook);
        if (m_opacity > 0.0 && !m_picture.isNull()) {
            painter.setOpacity(m_opacity);
            painter.drawImage(0, -y(), m_picture);
        }
    }

private:
    // The pictures of the last change, kept for the next one: a picture the size of a window
    // made anew faults its pages in as the bands are drawn, a third of each band's time.
    static QList<QImage>& keptImages()
    {
        static QList<QImage> images;
        return images;
    }

    static void keepForNext(QImage image)
    {
        if (image.isNull() || !image.isDetached())
            return;
        QList<QImage>& kept = keptImages();
        kept.append(std::move(image));
        while (kept.size() > 2)
            kept.removeFirst();
    }

    // A picture of that size and format, its pixels as the last change left them.
    static QImage imageFor(const QSize& size, QImage::Format format, qreal ratio)
    {
        QList<QImage>& kept = keptImages();
        for (qsizetype i = 0; i < kept.size(); ++i) {
            if (kept[i].size() == size && kept[i].format() == format) {
                QImage image = kept.takeAt(i);
                image.setDevicePixelRatio(ratio);
                return image;
            }
        }
        QImage image(size, format);
        image.setDevicePixelRatio(ratio);
        return image;
    }

    // Copies the band of the old look from the window's pixels, when it is taken from them.
    void copyOldLook(const QRect& band)
    {
        if (!m_copying && (!m_picture.isNull() || m_lost))
            return;
        QWidget* window = parentWidget();
        const QImage* store = storeImageOf(window);
        if (store == nullptr || (m_copying && store->size() != m_picture.size())) {
            // The window's pixels were made anew (the window resized): the old look is gone,
            // and the new look shows without a fade.
            m_picture = QImage();
            m_copying = false;
            m_lost = true;
            return;
        }
        const qreal ratio = window->devicePixelRatioF();
        if (m_picture.isNull()) {
            m_picture = imageFor(store->size(), store->format(), ratio);
            m_copying = true;
        }
        const int top = std::max(0, qFloor(band.top() * ratio));
        const int bottom = std::min(store->height(), qCeil((band.bottom() + 1) * ratio));
        if (bottom > top)
            std::memcpy(m_picture.scanLine(top), store->constScanLine(top),
                        std::size_t(store->bytesPerLine()) * std::size_t(bottom - top));
        if (bottom >= store->height())
            m_copying = false;
    }

    QImage m_picture;
    QImage m_newLook;
    int m_drawn = 0;
    // Whether the old look is being copied from the window's pixels, or was lost on the way.
    bool m_copying = false;
    bool m_lost = false;
    bool m_leftOut = false;
    qreal m_opacity = 1.0;
};

namespace {

ThemeController* g_instance = nullptr;

// The window as it is on screen: nothing to copy now when its backing store keeps it in an
// image (the overlay copies it a band a turn), or else the window drawn anew.
QImage pictureOf(QWidget* window)
{
    if (ThemeFadeOverlay::storeImageOf(window) != nullptr)
        return {};
    return window->grab().toImage();
}

const ThemeData& defaultTheme()
{
    static const ThemeData theme = AppTheme::light();
    return theme;
}

const Clock& systemClock()
{
    static const SystemClock clock;
    return clock;
}

TimerSource& systemTimers()
{
    static QtTimerSource timers;
    return timers;
}

} // namespace

ThemeController::ThemeController(QObject* parent) : ThemeController(systemClock(), systemTimers(), parent) {}

ThemeController::ThemeController(const Clock& clock, TimerSource& timers, QObject* parent)
    : QObject(parent), m_clock(clock), m_frames(timers.periodic()), m_bands(timers.oneShot()),
      m_hiddenPages(std::make_unique<HiddenPageRestyle>(timers))
{
    m_theme = AppTheme::light();
    m_fromTokens = m_theme.tokens;
    g_instance = this;
}

ThemeController::~ThemeController()
{
    dropOverlays();
    delete m_sheetKeeper.data();
    // The writes encode with the application's image plugins, which go after this.
    for (QFuture<void>& write : m_imageWrites)
        write.waitForFinished();
    if (g_instance == this)
        g_instance = nullptr;
}

ThemeController* ThemeController::instance()
{
    return g_instance;
}

void ThemeController::setAppearance(Brightness brightness, std::optional<QColor> accent, bool animate)
{
    setTheme(brightness == Brightness::Dark ? AppTheme::dark(accent) : AppTheme::light(accent), animate);
}

bool ThemeController::isAnimating() const
{
    return m_frames->isActive();
}

double ThemeController::progress() const
{
    if (!m_frames->isActive())
        return 1.0;
    if (drawingNewLooks())
        return 0.0;
    // The wall clock may be set back while the change runs.
    return qBound(0.0, double(m_clock.wallMillis() - m_startedMs) / kTransitionMs, 1.0);
}

AppTokens ThemeController::displayedTokens() const
{
    return m_fromTokens.lerp(m_theme.tokens, progress());
}

void ThemeController::setTheme(const ThemeData& theme, bool animate)
{
    const AppTokens shown = displayedTokens();
    dropOverlays();
    m_frames->stop();
    const bool changed = !(theme == m_theme);
    const bool lookChanged = theme.isDark() != m_theme.isDark();
    const bool applied = m_applyToApp && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    bool keepsSheet = false;
    if (animate && changed) {
        coverWindows();
        // The covered windows are restyled beneath their pictures in the turns after this
        // one, and their new looks drawn once they are whole; the pages out of sight once
        // the change has settled, or as one shows.
        if (applied) {
            m_hiddenPages->holdBack();
            if (!m_overlays.isEmpty()) {
                m_restyling = true;
                QList<QWidget*> covered;
                for (const QPointer<ThemeFadeOverlay>& overlay : m_overlays)
                    covered.append(overlay->parentWidget());
                m_hiddenPages->holdBackCovered(covered);
                keepsSheet = static_cast<QApplication*>(QCoreApplication::instance())->styleSheet() ==
                             sheetFor(theme);
                if (!keepsSheet)
                    m_hiddenPages->beginQuiet();
            }
        }
    }
    m_fromTokens = animate ? shown : theme.tokens;
    m_theme = theme;
    if (m_restyling && keepsSheet) {
        // The sheet holds both looks: the covered widgets take the new one as they are
        // polished again, a few a turn, and nothing else changes for the sheet.
        applyPalette();
        m_hiddenPages->restyleCovered([this] {
            m_restyling = false;
            m_bands->start(std::chrono::milliseconds(0), [this] { drawNewLooks(); });
        });
    } else if (m_restyling) {
        // Under the pictures the style sheet goes in turns of its own: taking the old one
        // off frees what the toolkit kept of it for every widget, putting the new one on
        // polishes what it does not leave to the steps.
        applyPalette();
        m_sheetStep = SheetStep::TakeOff;
        // Ahead of the held-back pages' own watch, which restyles a page as it shows.
        QCoreApplication::instance()->installEventFilter(this);
        m_bands->start(std::chrono::milliseconds(0), [this] { takeOffSheet(); });
    } else {
        apply(lookChanged);
    }
    if (!animate)
        m_hiddenPages->finish();
    else if (m_overlays.isEmpty())
        m_hiddenPages->start();
    emit themeChanged();
    if (animate && changed) {
        m_startedMs = m_clock.wallMillis();
        m_frames->start(std::chrono::milliseconds(kFrameMs), [this] { step(); });
        if (!m_overlays.isEmpty() && !m_restyling)
            m_bands->start(std::chrono::milliseconds(0), [this] { drawNewLooks(); });
    }
    emit tokensChanged();
}

void ThemeController::takeOffSheet()
{
    m_pendingSheet = sheetFor(m_theme);
    auto* app = static_cast<QApplication*>(QCoreApplication::instance());
    if (!app->styleSheet().isEmpty() && app->styleSheet() != m_pendingSheet)
        app->setStyleSheet(QString());
    m_sheetStep = SheetStep::PutOn;
    m_bands->start(std::chrono::milliseconds(0), [this] { putOnSheet(); });
}

void ThemeController::putOnSheet()
{
    auto* app = static_cast<QApplication*>(QCoreApplication::instance());
    if (app->styleSheet() != m_pendingSheet)
        app->setStyleSheet(m_pendingSheet);
    m_pendingSheet.clear();
    // The widgets held back hear of the change as they are restyled.
    endSheetSteps();
    m_hiddenPages->restyleCovered([this] {
        m_restyling = false;
        m_bands->start(std::chrono::milliseconds(0), [this] { drawNewLooks(); });
    });
}

void ThemeController::endSheetSteps()
{
    if (m_sheetStep == SheetStep::None)
        return;
    m_sheetStep = SheetStep::None;
    m_hiddenPages->endQuiet();
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool ThemeController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType() || m_sheetStep == SheetStep::None)
        return false;
    // A widget shown before the new sheet is on is styled in it as it shows, as a page kept
    // out of sight is: the sheet's steps are taken now.
    m_bands->stop();
    if (m_sheetStep == SheetStep::TakeOff) {
        takeOffSheet();
        m_bands->stop();
    }
    putOnSheet();
    m_hiddenPages->restyleShown(static_cast<QWidget*>(watched));
    return false;
}

bool ThemeController::drawingNewLooks() const
{
    if (m_restyling)
        return true;
    return std::any_of(m_overlays.cbegin(), m_overlays.cend(), [](const QPointer<ThemeFadeOverlay>& overlay) {
        return overlay && overlay->stillDrawing();
    });
}

void ThemeController::drawNewLooks()
{
    bool whole = true;
    for (const QPointer<ThemeFadeOverlay>& overlay : m_overlays) {
        if (overlay && !overlay->drawNextBand())
            whole = false;
    }
    if (!whole)
        m_bands->start(std::chrono::milliseconds(0), [this] { drawNewLooks(); });
    else
        // The fade runs from here: until now the old look stood still.
        m_startedMs = m_clock.wallMillis();
}

void ThemeController::uncoverWindows()
{
    bool done = true;
    for (const QPointer<ThemeFadeOverlay>& overlay : m_overlays) {
        if (!overlay)
            continue;
        if (overlay->uncoverNextBand())
            delete overlay.data();
        else
            done = false;
    }
    if (done) {
        m_overlays.clear();
        m_hiddenPages->start();
    } else
        m_bands->start(std::chrono::milliseconds(0), [this] { uncoverWindows(); });
}

void ThemeController::step()
{
    // The old look stands until the new one beneath it is whole.
    if (drawingNewLooks())
        return;
    const double t = progress();
    for (const QPointer<ThemeFadeOverlay>& overlay : m_overlays) {
        if (overlay)
            overlay->setOpacity(1.0 - t);
    }
    if (t >= 1.0) {
        m_frames->stop();
        m_fromTokens = m_theme.tokens;
        // An overlay that has the window's new look uncovers it in bands; one still drawing
        // it (a change faster than its bands) goes at once.
        bool drawn = !m_overlays.isEmpty();
        for (const QPointer<ThemeFadeOverlay>& overlay : m_overlays) {
            if (overlay && !overlay->hasNewLook())
                drawn = false;
        }
        if (drawn) {
            m_bands->start(std::chrono::milliseconds(0), [this] { uncoverWindows(); });
        } else {
            dropOverlays();
            m_hiddenPages->start();
        }
    }
    emit tokensChanged();
}

void ThemeController::coverWindows()
{
    if (!m_applyToApp || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->windowType() == Qt::ToolTip ||
            window->windowType() == Qt::Popup || window->width() <= 0)
            continue;
        m_overlays.append(new ThemeFadeOverlay(window, pictureOf(window)));
    }
}

void ThemeController::dropOverlays()
{
    m_bands->stop();
    endSheetSteps();
    m_restyling = false;
    for (const QPointer<ThemeFadeOverlay>& overlay : m_overlays) {
        if (overlay)
            delete overlay.data();
    }
    m_overlays.clear();
}

bool ThemeController::applyPalette()
{
    if (!m_applyToApp)
        return false;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr)
        return false;
    loadAppFonts();
    // Under a style sheet the application's style is the sheet's, with ours as its base: a
    // style set again restyles every widget once more.
    QStyle* style = QApplication::style();
    if (qobject_cast<AppStyle*>(style) == nullptr &&
        style->findChild<AppStyle*>(QString(), Qt::FindDirectChildrenOnly) == nullptr)
        QApplication::setStyle(new AppStyle);
    FocusRing::install();
    ReturnPressesButton::install();
    if (QApplication::font() != AppTheme::applicationFont())
        QApplication::setFont(AppTheme::applicationFont());
    QApplication::setPalette(AppTheme::palette(m_theme));
    if (m_sheetKeeper == nullptr) {
        // The toolkit keeps what it knows of every styled widget while any sheet lives, and
        // lets it go, widget by widget, whenever the application's sheet is taken off with
        // none else alive: a widget of its own sheet, never shown, keeps it through a change.
        m_sheetKeeper = new QWidget;
        m_sheetKeeper->setObjectName(QStringLiteral("themeSheetKeeper"));
        m_sheetKeeper->setStyleSheet(QStringLiteral("#themeSheetKeeper {}"));
    }
    return true;
}

namespace {

// The theme of the other brightness with the same accent, when the theme is one of the pair
// the accent makes.
std::optional<ThemeData> partnerOf(const ThemeData& theme)
{
    if (theme == AppTheme::light())
        return AppTheme::dark();
    if (theme == AppTheme::dark())
        return AppTheme::light();
    const QColor accent = theme.tokens.primary;
    if (theme == (theme.isDark() ? AppTheme::dark(accent) : AppTheme::light(accent)))
        return theme.isDark() ? AppTheme::light(accent) : AppTheme::dark(accent);
    return std::nullopt;
}

} // namespace

QString ThemeController::sheetFor(const ThemeData& theme)
{
    if (m_sheetThemes.contains(theme))
        return m_sheet;
    const std::optional<ThemeData> partner = partnerOf(theme);
    QString folder = imageFolder();
    if (!folder.isEmpty() && !AppTheme::writeSheetImages(theme, folder))
        folder.clear();
    if (!partner) {
        // The other brightness's pictures are ready before the user changes to it (in a
        // folder kept from one start to the next: a temporary one may go while the worker
        // writes).
        if (!folder.isEmpty() && folder == m_imageFolder) {
            m_imageWrites.removeIf([](const QFuture<void>& write) { return write.isFinished(); });
            m_imageWrites.append(
                writeSheetImagesLater(theme.isDark() ? AppTheme::light() : AppTheme::dark(), folder));
        }
        m_sheetThemes = {theme};
        m_sheet = AppTheme::styleSheet(theme, folder);
        return m_sheet;
    }
    // Both looks are in the sheet, and so are both looks' pictures.
    if (!folder.isEmpty() && !AppTheme::writeSheetImages(*partner, folder))
        folder.clear();
    const ThemeData& light = theme.isDark() ? *partner : theme;
    const ThemeData& dark = theme.isDark() ? theme : *partner;
    m_sheetThemes = {light, dark};
    m_sheet = AppTheme::pairedStyleSheet(light, dark, folder);
    return m_sheet;
}

void ThemeController::apply(bool lookChanged)
{
    if (!applyPalette())
        return;
    auto* app = static_cast<QApplication*>(QCoreApplication::instance());
    const QString sheet = sheetFor(m_theme);
    // Putting one sheet in place of another restyles each widget once for every styled
    // widget above it as well (a page's labels a dozen times over: 120 ms for 300 widgets);
    // taking the old sheet off and putting the new one on restyles each widget twice and
    // leaves the application as a start in that theme leaves it.
    if (app->styleSheet() == sheet) {
        // The sheet holds the new look as well: the widgets take it as they are polished
        // again (those held back when their turn comes).
        if (lookChanged)
            m_hiddenPages->restyleAllButHeldBack();
        return;
    }
    m_hiddenPages->runQuietly([app, &sheet] {
        if (!app->styleSheet().isEmpty() && app->styleSheet() != sheet)
            app->setStyleSheet(QString());
        app->setStyleSheet(sheet);
    });
}

QString ThemeController::imageFolder()
{
    if (!m_imageFolder.isEmpty())
        return m_imageFolder;
    if (!m_temporaryImages)
        m_temporaryImages = std::make_unique<QTemporaryDir>();
    return m_temporaryImages->isValid() ? m_temporaryImages->path() : QString();
}

const ThemeData& themeFor(const QWidget*)
{
    if (ThemeController* controller = ThemeController::instance())
        return controller->theme();
    return defaultTheme();
}

const AppTokens& tokensFor(const QWidget* widget)
{
    return themeFor(widget).tokens;
}

bool isDarkTheme(const QWidget* widget)
{
    return themeFor(widget).isDark();
}

bool isMobileLayoutWidth(qreal width)
{
    return width < 1024.0;
}

bool isMobileLayout(const QWidget* widget)
{
    if (widget == nullptr)
        return false;
    return isMobileLayoutWidth(widget->window()->width());
}

} // namespace rurevuru

#include "moc_theme_controller.cpp"
