/*
 * Sets an icon view up as a right chevron, size 16, in muted colour.
 */
#include "features/characters/turn_flow/flow_arrow.h"

namespace rurevuru {

FlowArrow::FlowArrow(QWidget* parent)
    : IconView(IconId("chevron-right"), 16, &AppTokens::mutedForeground, parent)
{}

} // namespace rurevuru

#include "moc_flow_arrow.cpp"
