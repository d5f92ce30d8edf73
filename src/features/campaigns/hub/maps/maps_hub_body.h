#pragma once

#include "data/documents/map_records.h"
#include "features/campaigns/hub/maps/add_map_dialog.h"
#include "features/campaigns/hub/maps/map_access_watch.h"

#include <QList>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace rurevuru {

class CampaignEmptyBody;
class CampaignMapCard;
class StateContainer;

// The maps section of the campaign hub: one card per map record, in list order, or the
// empty message. It follows the session token and the server choice, from which the cards
// learn where server pictures live and who may receive the token.
class MapsHubBody : public QWidget
{
    Q_OBJECT

public:
    struct Callbacks
    {
        std::function<void(Json maps)> onMapsChanged;
        std::function<void(Json places)> onPlacesChanged;
    };

    MapsHubBody(StateContainer& container, const Json& maps, const Json& places, Callbacks callbacks,
                QWidget* parent = nullptr);

    // The hub's latest lists; cards keep their positions and their state.
    void setData(const Json& maps, const Json& places);

    const QList<CampaignMapCard*>& cards() const { return m_cards; }
    CampaignEmptyBody* emptyBody() const { return m_empty; }
    const MapImageAccess& access() const { return m_access; }

private:
    void refresh();

    StateContainer& m_container;
    Json m_maps;
    Json m_places;
    Callbacks m_callbacks;
    MapImageAccess m_access;
    MapAccessWatch m_accessWatch;
    CampaignEmptyBody* m_empty;
    QVBoxLayout* m_cardsLayout;
    QList<CampaignMapCard*> m_cards;
};

// The picture picker and UUIDs of the program's seams.
MapPicking mapPickingOf(StateContainer& container);

} // namespace rurevuru
