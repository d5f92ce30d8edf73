#pragma once

#include "data/documents/map_records.h"
#include "widgets/keyed_row_list.h"

#include <QList>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPushButton;

namespace rurevuru {

class MapFrame;
class MapZoomViewport;
class TextLabel;

// The body of the route viewer: the route map in a pan-and-zoom view with the stops listed
// beside it. Choosing a stop (in the list or by its pin) and clicking the map places it; a
// pin drags to move its stop; a click with no stop chosen adds a new stop there. It keeps
// no route of its own: every change goes out through its callbacks and comes back through
// setRoute.
class RoutePlacer : public QWidget
{
    Q_OBJECT

public:
    struct Callbacks
    {
        std::function<void(int stop, double x, double y)> onPlace;
        std::function<void(int stop)> onClear;
        std::function<void(double x, double y)> onAdd;
    };
    struct Route
    {
        Json stops = Json::array();
        Json pins = Json::array();
        std::vector<int> pinStops; // the stop of each pin
        std::shared_ptr<const QList<QPointF>> points;
        std::optional<int> currentPin;
    };

    RoutePlacer(const QString& imagePath, const MapImageAccess& access, int frameHeight, Callbacks callbacks,
                QWidget* parent = nullptr);
    ~RoutePlacer() override;

    // The route after a change; the chosen stop stays chosen while it exists.
    void setRoute(Route route);
    // Chooses a stop for the next click on the map; nothing clears the choice.
    void choose(std::optional<int> stop);
    std::optional<int> chosen() const { return m_chosen; }

    MapZoomViewport* viewport() const { return m_viewport; }
    MapFrame* frame() const { return m_frame; }
    QList<QPushButton*> stopButtons() const { return m_rows->rows(); }
    QPushButton* removeButton() const { return m_remove; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ShownStop
    {
        int index = 0;
        QString caption;
        QString status;
        bool chosen = false;
        bool operator==(const ShownStop&) const = default;
    };

    QWidget* buildPanel();
    void refresh();
    void tappedAt(double x, double y);
    std::optional<int> pinOf(int stop) const;

    Callbacks m_callbacks;
    Route m_route;
    std::optional<int> m_chosen;
    MapFrame* m_frame;
    MapZoomViewport* m_viewport;
    std::unique_ptr<KeyedRowList<ShownStop, QPushButton>> m_rows;
    QPushButton* m_remove = nullptr;
};

// Opens the route viewer over the window of context and returns its body. "New window"
// (normal size only) closes it and calls onLarger, which opens the large one.
RoutePlacer* showRouteMapDialog(QWidget* context, const MapImageAccess& access, const QString& imagePath,
                                const QString& title, bool large, RoutePlacer::Callbacks callbacks,
                                std::function<void()> onLarger);

} // namespace rurevuru
