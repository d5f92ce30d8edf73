/*
 * Shows a list of map records as cards and turns each card's edit into a complete new list for the
 * owner. The records held here change only through setData: a card's callback works on a copy and
 * sends it out, and the owner is expected to hand the accepted list back. Both new data and a
 * change of picture access end in refresh, which matches the number of cards to the records and
 * fills the cards again.
 */
#include "features/campaigns/hub/maps/maps_hub_body.h"

#include "data/documents/campaign_hub.h"
#include "data/sync/push_sync.h"
#include "features/campaigns/hub/maps/campaign_map_card.h"
#include "features/campaigns/list/campaign_empty_body.h"
#include "platform/uuid_source.h"
#include "state/platform.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/spacing.h"

#include <QPointer>
#include <QVBoxLayout>

namespace rurevuru {

MapPicking mapPickingOf(StateContainer& container)
{
    MapPicking picking;
    // The callbacks keep a pointer to the container, so it must outlive the returned value.
    // Platform and file dialogs are read when a callback runs, not when it is made.
    StateContainer* state = &container;
    picking.pick = [state] {
        const Platform& platform = state->read(platformProvider);
        return maps::copyPickedMapImage(state->read(fileDialogsProvider).get(),
                                        PushSync::attachmentsFolderOf(platform.folder()), platform.uuids());
    };
    picking.newUuid = [state] { return state->read(platformProvider).uuids().newUuid(); };
    return picking;
}

MapsHubBody::MapsHubBody(StateContainer& container, const Json& maps, const Json& places, Callbacks callbacks,
                         QWidget* parent)
    : QWidget(parent), m_container(container), m_callbacks(std::move(callbacks)), m_accessWatch(container)
{
    setObjectName(QStringLiteral("mapsHubBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_empty = new CampaignEmptyBody(QStringLiteral(
        "No maps yet. Upload a world map, dungeon sketch, or handout image and label the places."));
    column->addWidget(m_empty);
    m_cardsLayout = new QVBoxLayout;
    m_cardsLayout->setContentsMargins(0, 0, 0, 0);
    m_cardsLayout->setSpacing(space::lg);
    column->addLayout(m_cardsLayout);

    m_accessWatch.follow(this, [this] {
        m_access = m_accessWatch.read();
        refresh();
    });
    m_maps = campaignHub::asMaps(maps);
    // Anything but an array counts as no places, so the cards are always given an array.
    m_places = places.is_array() ? places : Json::array();
    m_access = m_accessWatch.read();
    refresh();
}

void MapsHubBody::setData(const Json& maps, const Json& places)
{
    m_maps = campaignHub::asMaps(maps);
    m_places = places.is_array() ? places : Json::array();
    refresh();
}

void MapsHubBody::refresh()
{
    const int count = int(m_maps.size());
    // Cards leave from the end only, so the card at position i keeps showing record i. With five
    // cards and three records, the last two go.
    while (m_cards.size() > count) {
        // A card may be the one whose callback is running: it goes once that has returned.
        CampaignMapCard* card = m_cards.takeLast();
        // Deletion waits for the event loop, so the card is hidden now to vanish at once.
        card->hide();
        card->deleteLater();
    }
    while (m_cards.size() < count) {
        // The captured index stays right for the card's whole life, because cards are added and
        // removed only at the end of the list.
        const int index = int(m_cards.size());
        CampaignMapCard::Callbacks callbacks;
        callbacks.onChanged = [this, index](Json record) {
            // A removed card can still call until it is deleted, and its index then lies past the
            // end of the shorter list, so the call is dropped.
            if (index >= int(m_maps.size()) || !m_callbacks.onMapsChanged)
                return;
            Json list = m_maps;
            list[std::size_t(index)] = std::move(record);
            m_callbacks.onMapsChanged(std::move(list));
        };
        callbacks.onDelete = [this, index] {
            if (index >= int(m_maps.size()) || !m_callbacks.onMapsChanged)
                return;
            Json list = m_maps;
            // Deleting index 1 of A, B, C sends out A, C. Once that list comes back, the second
            // card is given C and the third card is removed.
            list.erase(list.begin() + index);
            m_callbacks.onMapsChanged(std::move(list));
        };
        callbacks.onPlacesChanged = [this](Json places) {
            if (m_callbacks.onPlacesChanged)
                m_callbacks.onPlacesChanged(std::move(places));
        };
        auto* card = new CampaignMapCard(mapPickingOf(m_container), std::move(callbacks));
        m_cards.append(card);
        m_cardsLayout->addWidget(card);
    }
    // Reused cards are filled too, since their record, the places or the access may have changed.
    for (int i = 0; i < count; ++i)
        m_cards[i]->setMap(m_maps[std::size_t(i)], m_places, m_access);
    m_empty->setVisible(count == 0);
}

} // namespace rurevuru

#include "moc_maps_hub_body.cpp"
