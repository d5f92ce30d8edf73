#pragma once

#include "data/documents/map_records.h"
#include "features/campaigns/hub/maps/map_access_watch.h"
#include "features/campaigns/hub/travel/route_placer.h"
#include "features/campaigns/hub/travel/travel_stop_row.h"
#include "widgets/keyed_row_list.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace rurevuru {

class AppSelect;
class MapPreview;
class StateContainer;
class TextLabel;

// The "where" section of the campaign hub: where the party is now, the route's stops with
// their actions, the map the route is plotted on and a preview of it. It keeps no state of
// its own: everything is derived again from the travel object and the maps, and every
// change goes back through onChanged as a whole new travel object.
class WhereHubBody : public QWidget
{
    Q_OBJECT

public:
    WhereHubBody(StateContainer& container, const Json& travel, const Json& maps,
                 std::function<void(Json travel)> onChanged, QWidget* parent = nullptr);

    // The hub's latest travel object and maps; rows are updated in place.
    void setData(const Json& travel, const Json& maps);
    // Hands back the travel object with a new stop list (Qt reserves the plain name).
    void emitStops(Json stops, const std::optional<QString>& currentName = std::nullopt);

    const Json& stops() const { return m_stops; }
    const QString& currentName() const { return m_currentName; }
    const std::optional<Json>& routeMap() const { return m_routeMap; }
    const Json& routePins() const { return m_pins; }
    std::optional<int> currentPin() const { return m_currentPin; }
    const MapImageAccess& access() const { return m_access; }

    QWidget* currentBox() const { return m_currentBox; }
    TextLabel* currentLabel() const { return m_current; }
    TextLabel* currentNoteLabel() const { return m_note; }
    TextLabel* emptyLabel() const { return m_empty; }
    QList<TravelStopRow*> rows() const { return m_rows->rows(); }
    AppSelect* mapSelect() const { return m_select; }
    MapPreview* preview() const { return m_preview; }
    TextLabel* uploadHint() const { return m_uploadHint; }

    // Opens the viewer on the route map, where stops are placed.
    void openViewer(bool large = false);
    RoutePlacer* placer() const { return m_placer; }

private:
    QWidget* buildCurrentBox();
    void derive();
    void refresh();
    void refreshRows();
    void refreshMap();
    void chooseMap(qint64 id);
    void confirmRemove(int index);
    // The stored current_name, as it is: edits that are not about where the party is keep it.
    QString keptCurrentName() const;
    RoutePlacer::Route route() const;

    std::function<void(Json)> m_onChanged;
    Json m_travel;
    Json m_maps;
    MapImageAccess m_access;
    MapAccessWatch m_accessWatch;

    Json m_stops;
    QString m_currentName;
    std::optional<Json> m_routeMap;
    QString m_picture;
    Json m_pins;
    std::shared_ptr<const QList<QPointF>> m_points;
    std::optional<int> m_currentPin;
    std::vector<int> m_pinStops;
    QPointer<RoutePlacer> m_placer;

    QWidget* m_currentBox = nullptr;
    TextLabel* m_current = nullptr;
    TextLabel* m_note = nullptr;
    TextLabel* m_empty = nullptr;
    QWidget* m_rowsBlock = nullptr;
    // A stop as its row shows it: its place in the route matters to its actions.
    struct ShownStop
    {
        int index = 0;
        bool last = false;
        bool current = false;
        Json stop;
        bool operator==(const ShownStop&) const = default;
    };
    void showStop(TravelStopRow* row, const ShownStop& shown);
    // Stops have no identity of their own: a row belongs to its place in the route.
    std::unique_ptr<KeyedRowList<ShownStop, TravelStopRow>> m_rows;
    QWidget* m_selectBlock = nullptr;
    AppSelect* m_select = nullptr;
    QWidget* m_previewBlock = nullptr;
    MapPreview* m_preview = nullptr;
    TextLabel* m_uploadHint = nullptr;
};

} // namespace rurevuru
