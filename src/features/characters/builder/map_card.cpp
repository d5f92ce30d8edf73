/*
 * Puts a map inside a framed card and passes the signals of the card's controls on as signals of
 * its own. The constructor creates the map and lets the frame builder create the controls around
 * it. The card then keeps plain pointers to them, through which the setters reach the hint and the
 * source filter.
 */
#include "features/characters/builder/map_card.h"

#include "features/characters/builder/builder_map.h"
#include "features/characters/builder/map_card_frame.h"
#include "features/characters/builder/source_group.h"
#include "theme/text_label.h"
#include "widgets/app_icon_button.h"

#include <QPushButton>

namespace rurevuru::builder {

MapCard::MapCard(const QString& source, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("builderMapCard"));
    m_map = new BuilderMap;
    // Must run before the connects below, which need the controls it returns.
    const MapCardControls controls = buildMapCardFrame(
        this, m_map, source,
        {.namePrefix = QStringLiteral("builder"), .sourceGroupName = QString(), .toolsStretch = 3});
    m_hint = controls.hint;
    m_source = controls.source;
    m_zoomOut = controls.zoomOut;
    m_zoomIn = controls.zoomIn;
    m_reset = controls.reset;

    connect(m_source, &SourceGroup::changed, this, &MapCard::sourceChosen);
    connect(m_zoomOut, &AppIconButton::clicked, this, &MapCard::zoomOutClicked);
    connect(m_zoomIn, &AppIconButton::clicked, this, &MapCard::zoomInClicked);
    connect(m_reset, &QPushButton::clicked, this, &MapCard::resetClicked);
}

void MapCard::setHint(const QString& hint)
{
    m_hint->setText(hint);
}

void MapCard::setSource(const QString& source)
{
    m_source->setValue(source);
}

} // namespace rurevuru::builder

#include "moc_map_card.cpp"
