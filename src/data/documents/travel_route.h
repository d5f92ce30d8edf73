#pragma once

#include "data/json/json_fwd.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

namespace rurevuru {

// The party's route in the campaign hub document: the travel object's stops, where the
// party is now, the map the route is drawn on and the pins it is drawn with. Everything is
// read leniently, so a broken travel object shows as fewer stops or pins, never an error.
namespace travel {

// The stop objects of travel.stops in order; anything else is skipped.
Json stopsOf(const Json& travel);

// Whether the stop carries is_current: true.
bool isFlagged(const Json& stop);
// The stop's name as text, trimmed; "" when absent.
QString stopName(const Json& stop);
// The stop's note, else its notes, as text trimmed.
QString stopNote(const Json& stop);

// Where the party is now: the first flagged stop, else current_name, else the last stop.
QString currentName(const Json& travel, const Json& stops);
// The note of the first flagged stop; "" when none is flagged.
QString currentNote(const Json& stops);
// Per stop, whether its row counts as current. Without any flag, every stop named exactly
// like the current place counts.
std::vector<bool> currentRows(const Json& stops, const QString& currentName);

// A value as text parsed as an integer; 0 when absent or not an integer.
qint64 idOf(const Json& value);
// Whether a map record has a picture to show: a server image, a web address or a file in
// the attachments folder.
bool mapHasPicture(const Json& record, const QString& attachmentsFolder);

// The map the route is drawn on: the map named by travel.map_id, with or without a
// picture, else the first map with a picture.
std::optional<Json> pickTravelMap(const Json& travel, const Json& maps, const QString& attachmentsFolder);

// A stop's coordinate: a number, or text holding a decimal number; nothing otherwise.
std::optional<double> coordinate(const Json& value);

// One pin per placed stop, captioned with the stop's position in the whole route. A stop
// lacking either coordinate takes both from the label of the same name (letter case and
// surrounding blanks aside; the later of two such labels wins).
Json travelRoutePins(const Json& stops, const Json& labels);
// The stop each route pin stands for, by its index in stops.
std::vector<int> pinStops(const Json& stops, const Json& labels);
// Whether the stop holds a position of its own, both coordinates readable.
bool hasOwnPlace(const Json& stop);
// The pins' positions in percent.
QList<QPointF> routePoints(const Json& pins);
// The last pin of a current stop.
std::optional<int> currentPin(const Json& pins);

struct MapOption
{
    qint64 id = 0;
    QString title;
};
// The maps with a picture and a server identifier, in list order.
QList<MapOption> mapOptions(const Json& maps, const QString& attachmentsFolder);
// The value the route-map choice shows: the route map's id, else travel.map_id; the first
// option's when no option has it.
std::optional<qint64> shownMapId(const Json& travel, const std::optional<Json>& routeMap,
                                 const QList<MapOption>& options);

// The travel object after the route map v was chosen.
Json withRouteMap(const Json& travel, const Json& maps, const QString& attachmentsFolder, qint64 v);
// The travel object with a new stop list. The current name is the one given when not
// empty, else the first flagged stop's, else "".
Json withStops(const Json& travel, Json stops, const std::optional<QString>& currentName = std::nullopt);

// Stop list edits; each returns a new list.
Json hereNow(const Json& stops, int index);
Json swapped(const Json& stops, int a, int b);
Json without(const Json& stops, int index);
Json renamed(const Json& stops, int index, const QString& name);
// Sets notes (and note, where the stop has that older key).
Json withNotes(const Json& stops, int index, const QString& notes);
// Gives a stop its own position in percent of the route map's picture, or takes it away.
Json placed(const Json& stops, int index, double x, double y);
Json unplaced(const Json& stops, int index);
// The name of a stop added after the others: "Stop", or "Stop <its number>" when a stop is
// named "Stop" already (the next free number when that one is taken too).
QString newStopName(const Json& stops);
// A new stop with that name at a spot, after the others.
Json appendedAt(const Json& stops, double x, double y);

} // namespace travel
} // namespace rurevuru
