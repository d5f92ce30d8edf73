/*
 * Builds a map frame inside a zooming viewport, puts it in a dialog sized from the window around
 * the context widget, and opens it. The normal viewer also gets a header button that closes it and
 * marks it for reopening. The finished handler then either calls this function again with the
 * large option set or runs the caller's done callback.
 */
#include "features/campaigns/hub/maps/map_view_dialog.h"

#include "features/campaigns/hub/maps/map_frame.h"
#include "features/campaigns/hub/maps/map_zoom_viewport.h"
#include "widgets/app_button.h"
#include "widgets/app_dialog.h"

#include <QGraphicsView>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace rurevuru {

void showMapViewDialog(QWidget* context, const MapImageAccess& access, const QString& imagePath,
                       const Json& labels, const QString& title, const MapViewOptions& options,
                       std::function<void()> done)
{
    const QSize window = context->window()->size();
    MapFrame::Options frame;
    frame.imagePath = imagePath;
    frame.labels = labels;
    // With a window 1000 pixels high the frame gets 560, or 720 in the large viewer.
    frame.height = int((options.large ? 0.72 : 0.56) * window.height());
    frame.access = access;
    frame.routePct = options.routePct;
    frame.selectedIndex = options.selectedIndex;
    auto* body = new MapZoomViewport(new MapFrame(frame), QStringLiteral("Scroll to zoom · drag to pan"));

    AppDialog::Options dialogOptions;
    dialogOptions.description = QStringLiteral("Scroll to zoom, drag to pan.");
    dialogOptions.height = 0.92 * window.height();
    QPushButton* larger = nullptr;
    if (!options.large) {
        larger = appButton(QStringLiteral("New window"),
                           {.size = ButtonSize::Small, .icon = IconId("external-link"), .iconSize = 14});
        larger->setObjectName(QStringLiteral("mapViewNewWindow"));
        dialogOptions.headerActions = {larger};
    }
    auto* dialog =
        new AppDialog(title, body, options.large ? 0.92 * window.width() : 960, false, dialogOptions);
    dialog->setObjectName(options.large ? QStringLiteral("mapViewDialogLarge")
                                        : QStringLiteral("mapViewDialog"));

    // The click and the finished handler share this flag, which is how the second tells a request
    // for the large viewer from an ordinary close.
    auto reopen = std::make_shared<bool>(false);
    if (larger) {
        QPointer<AppDialog> guard(dialog);
        QObject::connect(larger, &QPushButton::clicked, dialog, [guard, reopen] {
            *reopen = true;
            guard->closeDialog();
        });
    }
    // The context may be destroyed while the dialog is open. The guard then reads null, no large
    // viewer is opened, and done runs instead.
    QPointer<QWidget> owner(context);
    QObject::connect(
        dialog, &AppDialog::finished,
        [owner, reopen, access, imagePath, labels, title, options, done = std::move(done)](bool) {
            // On this path done is handed to the next viewer and not called, so it runs once for
            // the whole chain.
            if (*reopen && owner) {
                MapViewOptions large = options;
                large.large = true;
                showMapViewDialog(owner, access, imagePath, labels, title, large, done);
                return;
            }
            if (done)
                done();
        });
    dialog->open(context);
    // The map takes the keyboard, so its zoom keys work without a click first.
    body->view()->setFocus(Qt::OtherFocusReason);
}

} // namespace rurevuru
