#include "features/characters/character_creator_dialog.h"

#include "features/characters/creator/character_creator_screen.h"
#include "state/shell_providers.h"
#include "widgets/overlay_host.h"

#include <QPointer>
#include <QTimer>

namespace rurevuru {

CharacterCreatorScreen* showCharacterCreator(QWidget* context, StateContainer& state,
                                             const CharacterCreatorOptions& options,
                                             std::function<void(std::optional<bool>)> onDone)
{
    // The creator is a page of its own over the window: a narrow window's drawer, from
    // which it may have been opened, closes under it as it would for any page.
    closeMobileDrawers(state);
    auto* screen = new CharacterCreatorScreen(state, options);
    OverlayOptions overlay;
    overlay.scrim = QColor::fromRgbF(0, 0, 0, 0.55);
    overlay.barrierDismissible = true;
    overlay.radius = CharacterCreatorScreen::kRadius;
    overlay.elevation = 24;
    overlay.shadowColor = QColor::fromRgbF(0, 0, 0, 0.45);
    overlay.place = [](const QSize& window) { return CharacterCreatorScreen::placementIn(window); };
    overlay.owner = context;
    OverlayLayer* layer = OverlayHost::of(context)->open(screen, overlay);
    screen->setLayer(layer);
    screen->focusName();

    QPointer<CharacterCreatorScreen> panel(screen);
    QPointer<QWidget> guard(context);
    QObject::connect(
        layer, &OverlayLayer::finished, layer, [panel, guard, onDone = std::move(onDone)](bool dismissed) {
            // The panel is deleted with its layer, later than this.
            const std::optional<bool> result = dismissed || !panel ? std::nullopt : panel->result();
            if (guard && onDone)
                onDone(result);
        });
    // The signed-in player's name and the pre-filled combat values come once the creator
    // is on screen; a creator closed before then does nothing.
    QTimer::singleShot(0, screen, [panel] {
        if (panel)
            panel->afterFirstFrame();
    });
    return screen;
}

} // namespace rurevuru
