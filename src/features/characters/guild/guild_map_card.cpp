/*
 * Puts a new map into the builder's card frame and keeps the header controls that the frame hands
 * back. User actions on those controls leave as the card's own signals, while the hub label and
 * the source come in through setters. The connections made here change neither the map's zoom nor
 * its options; that is left to whoever listens.
 */
#include "features/characters/guild/guild_map_card.h"

#include "features/characters/builder/map_card_frame.h"
#include "features/characters/builder/source_group.h"
#include "features/characters/guild/guild_map.h"
#include "theme/text_label.h"
#include "widgets/app_icon_button.h"

#include <QPushButton>

namespace rurevuru::guild {

GuildMapCard::GuildMapCard(const QString& source, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("guildMapCard"));
    m_map = new GuildMap;
    const builder::MapCardControls controls =
        builder::buildMapCardFrame(this, m_map, source,
                                   {.namePrefix = QStringLiteral("guild"),
                                    .sourceGroupName = QStringLiteral("guildSourceGroup"),
                                    .toolsStretch = 0});
    m_hint = controls.hint;
    // With the minimum below, the hint's width stays between 170 and 360 pixels.
    m_hint->setMaximumWidth(kHintWidth);
    // A narrow header keeps the hint readable: it wraps onto as many lines as it needs.
    m_hint->setMinimumWidth(kHintMinWidth);
    m_hint->setWordWrap(true);
    m_source = controls.source;
    m_zoomOut = controls.zoomOut;
    m_zoomIn = controls.zoomIn;
    m_reset = controls.reset;

    // Each control's signal is passed straight on to one of the card's signals, so listeners need
    // not know the controls.
    connect(m_source, &builder::SourceGroup::changed, this, &GuildMapCard::sourceChosen);
    connect(m_zoomOut, &AppIconButton::clicked, this, &GuildMapCard::zoomOutClicked);
    connect(m_zoomIn, &AppIconButton::clicked, this, &GuildMapCard::zoomInClicked);
    connect(m_reset, &QPushButton::clicked, this, &GuildMapCard::resetClicked);
}

void GuildMapCard::setHubLabel(const QString& label)
{
    // The label leads the sentence, so a hub labelled "Timing" reads "Timing — pinned tags stay.
    // …".
    m_hint->setText(label + QStringLiteral(" — pinned tags stay. Tap more options to add paths."));
}

void GuildMapCard::setSource(const QString& source)
{
    m_source->setValue(source);
}

} // namespace rurevuru::guild

#include "moc_guild_map_card.cpp"
