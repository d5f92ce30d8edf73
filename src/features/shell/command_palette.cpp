/*
 * Opens a rounded panel centred in the window as an overlay layer and reports when it has
 * finished. The context widget supplies the theme tokens and the overlay host, and the layer's
 * finished signal leads to the caller's callback.
 */
#include "features/shell/command_palette.h"

#include "theme/box_shadow_painter.h"
#include "theme/theme_controller.h"
#include "widgets/overlay_host.h"

#include <QPainter>
#include <QPointer>

namespace rurevuru {

namespace {

constexpr int kWidth = 576;
constexpr int kHeight = 512;
constexpr int kSideMargin = 24;
constexpr int kEndMargin = 48;
constexpr qreal kRadius = 10;

// The palette's surface; its search field and results come with the palette itself.
class CommandPalettePanel : public QWidget
{
public:
    CommandPalettePanel()
    {
        setObjectName(QStringLiteral("commandPalette"));
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTokens& tokens = tokensFor(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintRoundedBox(painter, QRectF(rect()), kRadius, tokens.popover, tokens.border);
    }
};

} // namespace

OverlayLayer* showCommandPalette(QWidget* context, std::function<void()> onClosed)
{
    const AppTokens& tokens = tokensFor(context);
    OverlayOptions options;
    options.scrim = tokens.scrim;
    options.radius = kRadius;
    options.elevation = 8;
    options.shadowColor = withOpacity(tokens.foreground, 0.12);
    options.place = [](const QSize& window) {
        // A 1000 by 600 window gives a width of min(576, 952) = 576 and a height of min(512, 504)
        // = 504, placed at (212, 48). The outer max keeps the size from going negative in a window
        // smaller than its margins.
        const int width = std::max(0, std::min(kWidth, window.width() - 2 * kSideMargin));
        const int height = std::max(0, std::min(kHeight, window.height() - 2 * kEndMargin));
        return QRect((window.width() - width) / 2, (window.height() - height) / 2, width, height);
    };
    OverlayLayer* layer = OverlayHost::of(context)->open(new CommandPalettePanel, options);
    // The pointer turns null when context is destroyed, so a callback that relies on it is not run
    // afterwards.
    QPointer<QWidget> guard(context);
    QObject::connect(layer, &OverlayLayer::finished, layer, [guard, onClosed = std::move(onClosed)](bool) {
        if (guard && onClosed)
            onClosed();
    });
    return layer;
}

} // namespace rurevuru
