/*
 * Builds the widget tree of a map card inside a given owner. The controls are made first, then
 * grouped into a wrapping tool area, then placed on a header line above the divider and the map.
 * The caller gets pointers to the controls and does the signal wiring itself, since nothing is
 * connected here.
 */
#include "features/characters/builder/map_card_frame.h"

#include "features/characters/builder/builder_card.h"
#include "features/characters/builder/source_group.h"
#include "theme/app_tokens.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/app_button.h"
#include "widgets/app_icon_button.h"
#include "widgets/hairline.h"
#include "widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru::builder {

namespace {

constexpr int kIconButton = 32;

} // namespace

MapCardControls buildMapCardFrame(QWidget* owner, QWidget* map, const QString& source,
                                  const MapCardFrameOptions& options)
{
    const QString& prefix = options.namePrefix;
    auto* card = new BuilderCard;
    // The owner must come without a layout, because a QWidget takes only one and Qt refuses to
    // install a second.
    auto* outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);

    MapCardControls controls;
    controls.hint = mutedText(QString(), TypeRole::Detail, prefix + QStringLiteral("MapHint"));
    controls.source = new SourceGroup(source);
    if (!options.sourceGroupName.isEmpty())
        controls.source->setObjectName(options.sourceGroupName);
    controls.zoomOut = new AppIconButton(IconId("zoom-out"), QStringLiteral("Zoom out"), kIconButton);
    controls.zoomOut->setObjectName(prefix + QStringLiteral("ZoomOut"));
    controls.zoomIn = new AppIconButton(IconId("zoom-in"), QStringLiteral("Zoom in"), kIconButton);
    controls.zoomIn->setObjectName(prefix + QStringLiteral("ZoomIn"));
    controls.reset = appButton(QStringLiteral("Reset view"),
                               {.variant = ButtonVariant::Outlined, .size = ButtonSize::Small});
    controls.reset->setObjectName(prefix + QStringLiteral("ResetView"));

    auto* tools = new QWidget;
    auto* wrap = new WrapLayout(tools, space::md, space::md);
    wrap->setLineAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The zoom buttons and "Reset view" wrap as one, so a narrow card never parts them.
    auto* zoom = new QWidget;
    zoom->setObjectName(options.namePrefix + QStringLiteral("ZoomTools"));
    auto* zoomRow = new QHBoxLayout(zoom);
    zoomRow->setContentsMargins(0, 0, 0, 0);
    zoomRow->setSpacing(space::md);
    zoomRow->addWidget(controls.zoomOut);
    zoomRow->addWidget(controls.zoomIn);
    zoomRow->addWidget(controls.reset);
    wrap->addWidget(controls.source);
    wrap->addWidget(zoom);

    // Created without a parent: the widgets added here get theirs when addLayout below hooks this
    // row into the card's column.
    auto* header = new QHBoxLayout;
    header->setContentsMargins(space::lgXl, space::mdLg, space::lgXl, space::mdLg);
    header->setSpacing(space::lg);
    header->addWidget(controls.hint, 1, Qt::AlignVCenter);
    header->addWidget(tools, options.toolsStretch, Qt::AlignVCenter);

    auto* column = new QVBoxLayout(card);
    // One pixel stays free at the left, right and bottom, so the divider and the map don't reach
    // the card's outermost edge.
    column->setContentsMargins(1, 0, 1, 1);
    column->setSpacing(0);
    column->addLayout(header);
    column->addWidget(new Hairline);
    // The only stretch in the column, so extra height goes to the map and not to the header.
    column->addWidget(map, 1);
    // The pointers own nothing; the widgets live in the owner's tree and are deleted with it.
    return controls;
}

} // namespace rurevuru::builder
