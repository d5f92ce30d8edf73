/*
 * Reads the loosely typed travel JSON for the route's stops, map and pins, and builds changed
 * copies of it. The list edits leave their input alone and return a new list, which withStops puts
 * back into a travel object; nothing is saved here. An index is valid only for the list it was
 * taken from. Pins are numbered separately from stops because some stops get no pin, and pinStops
 * leads from a pin back to its stop.
 */
#include "data/documents/travel_route.h"

#include "data/documents/campaign_hub.h"
#include "data/documents/map_records.h"
#include "data/json/json_util.h"

#include <QHash>
#include <QSet>

#include <cmath>
#include <utility>

namespace rurevuru::travel {

namespace {

QString textAt(const Json& object, std::string_view key)
{
    return campaignHub::textForm(json::member(object, key));
}

// Both coordinates of a record, or nothing when either is missing.
std::optional<QPointF> pointOf(const Json& record)
{
    const std::optional<double> x = coordinate(json::member(record, "x_pct"));
    const std::optional<double> y = coordinate(json::member(record, "y_pct"));
    // One readable coordinate is not enough: a stop with only x_pct counts as unplaced, so its x
    // is never paired with a label's y.
    if (!x || !y)
        return std::nullopt;
    return QPointF(*x, *y);
}

double numberOr0(const Json& value)
{
    return coordinate(value).value_or(0);
}

} // namespace

Json stopsOf(const Json& travel)
{
    return campaignHub::asMaps(json::member(travel, "stops"));
}

bool isFlagged(const Json& stop)
{
    // Only a real JSON true counts; 1 or the text "true" does not. The type test comes first
    // because get<bool> throws on other types.
    const Json& flag = json::member(stop, "is_current");
    return flag.is_boolean() && flag.get<bool>();
}

QString stopName(const Json& stop)
{
    return textAt(stop, "name").trimmed();
}

QString stopNote(const Json& stop)
{
    // Only a null note gives way to notes; an empty text in note still hides them.
    const Json& note = json::member(stop, "note");
    return campaignHub::textForm(note.is_null() ? json::member(stop, "notes") : note).trimmed();
}

QString currentName(const Json& travel, const Json& stops)
{
    // A flagged stop settles the answer even when its name is empty; the stored name is not
    // consulted then.
    for (const Json& stop : stops)
        if (isFlagged(stop))
            return stopName(stop);
    const QString stored = textAt(travel, "current_name").trimmed();
    if (!stored.isEmpty())
        return stored;
    if (stops.empty())
        return QString();
    return stopName(stops.back());
}

QString currentNote(const Json& stops)
{
    for (const Json& stop : stops)
        if (isFlagged(stop))
            return stopNote(stop);
    return QString();
}

std::vector<bool> currentRows(const Json& stops, const QString& currentName)
{
    // The whole list is searched for a flag first, since one on the last stop already switches off
    // name matching for the first. Unflagged stops Inn, Mill, Inn with the name "Inn" give true,
    // false, true.
    bool anyFlagged = false;
    for (const Json& stop : stops)
        anyFlagged = anyFlagged || isFlagged(stop);
    std::vector<bool> rows;
    rows.reserve(stops.size());
    for (const Json& stop : stops) {
        rows.push_back(isFlagged(stop) ||
                       (!anyFlagged && !currentName.isEmpty() && stopName(stop) == currentName));
    }
    return rows;
}

qint64 idOf(const Json& value)
{
    bool ok = false;
    const qint64 id = campaignHub::textForm(value).trimmed().toLongLong(&ok);
    // 0 stands for no usable id; pickTravelMap and mapOptions rule it out before comparing or
    // listing.
    return ok ? id : 0;
}

bool mapHasPicture(const Json& record, const QString& attachmentsFolder)
{
    if (!textAt(record, "image_id").trimmed().isEmpty())
        return true;
    return maps::mapImageExists(maps::mapImagePath(record), attachmentsFolder);
}

std::optional<Json> pickTravelMap(const Json& travel, const Json& maps, const QString& attachmentsFolder)
{
    const qint64 wanted = idOf(json::member(travel, "map_id"));
    const Json list = campaignHub::asMaps(maps);
    // Points into list, which therefore has to stay alive and unchanged until the copy is
    // returned.
    const Json* firstWithPicture = nullptr;
    for (const Json& map : list) {
        // Without the test for wanted above 0, a missing map_id would match a map with no id, as
        // both read as 0. The search goes on past the first picture because the wanted map may
        // come later.
        if (wanted > 0 && idOf(json::member(map, "id")) == wanted)
            return map;
        if (!firstWithPicture && mapHasPicture(map, attachmentsFolder))
            firstWithPicture = &map;
    }
    if (!firstWithPicture)
        return std::nullopt;
    return *firstWithPicture;
}

std::optional<double> coordinate(const Json& value)
{
    if (value.is_null())
        return std::nullopt;
    if (value.is_number()) {
        const double number = value.get<double>();
        return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
    }
    const QString text = campaignHub::textForm(value);
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

namespace {

// Labels by their name, trimmed and lower-cased; the later of two namesakes wins.
QHash<QString, Json> labelsByName(const Json& labels)
{
    QHash<QString, Json> byName;
    for (const Json& label : labels.is_array() ? labels : Json::array()) {
        const QString name = maps::labelName(label).toLower();
        // A nameless label is left out; otherwise a nameless stop without a place would land on
        // it.
        if (!name.isEmpty())
            byName.insert(name, label);
    }
    return byName;
}

// Where a stop stands: its own place, else its namesake label's.
std::optional<QPointF> placeOf(const Json& stop, const QHash<QString, Json>& byName)
{
    std::optional<QPointF> at = pointOf(stop);
    if (!at) {
        const auto label = byName.constFind(stopName(stop).toLower());
        if (label != byName.constEnd())
            at = pointOf(*label);
    }
    return at;
}

} // namespace

Json travelRoutePins(const Json& stops, const Json& labels)
{
    const QHash<QString, Json> byName = labelsByName(labels);
    Json pins = Json::array();
    int position = 0;
    for (const Json& stop : stops.is_array() ? stops : Json::array()) {
        // Counted before any skip, so captions keep the stop's place in the route: with the second
        // of three stops unplaced, the pins are numbered 1 and 3.
        ++position;
        if (!stop.is_object())
            continue;
        const std::optional<QPointF> at = placeOf(stop, byName);
        if (!at)
            continue;
        const QString name = textAt(stop, "name");
        Json pin = Json::object();
        pin["name"] = json::fromQString(QString::number(position) + QStringLiteral(". ") +
                                        (name.isEmpty() ? QStringLiteral("Stop") : name));
        pin["x_pct"] = at->x();
        pin["y_pct"] = at->y();
        pin["is_secret"] = false;
        pin["is_current"] = isFlagged(stop);
        pins.push_back(std::move(pin));
    }
    return pins;
}

std::vector<int> pinStops(const Json& stops, const Json& labels)
{
    const QHash<QString, Json> byName = labelsByName(labels);
    std::vector<int> out;
    // The tests and the order must match those of travelRoutePins, or pins and stops drift apart.
    // With stops 0 and 2 placed the result is 0, 2, so pin 1 stands for stop 2.
    for (std::size_t i = 0; stops.is_array() && i < stops.size(); ++i)
        if (stops[i].is_object() && placeOf(stops[i], byName))
            out.push_back(int(i));
    return out;
}

bool hasOwnPlace(const Json& stop)
{
    return pointOf(stop).has_value();
}

QList<QPointF> routePoints(const Json& pins)
{
    QList<QPointF> points;
    // An unreadable coordinate becomes 0 instead of dropping the pin, so point i still belongs to
    // pin i.
    for (const Json& pin : pins.is_array() ? pins : Json::array())
        points.append(QPointF(numberOr0(json::member(pin, "x_pct")), numberOr0(json::member(pin, "y_pct"))));
    return points;
}

std::optional<int> currentPin(const Json& pins)
{
    std::optional<int> index;
    for (std::size_t i = 0; pins.is_array() && i < pins.size(); ++i)
        if (isFlagged(pins[i]))
            index = int(i);
    return index;
}

QList<MapOption> mapOptions(const Json& maps, const QString& attachmentsFolder)
{
    QList<MapOption> options;
    for (const Json& map : campaignHub::asMaps(maps)) {
        const qint64 id = idOf(json::member(map, "id"));
        if (id <= 0 || !mapHasPicture(map, attachmentsFolder))
            continue;
        QString title = textAt(map, "title").trimmed();
        if (title.isEmpty())
            title = textAt(map, "name").trimmed();
        options.append({id, title.isEmpty() ? QStringLiteral("Untitled map") : title});
    }
    return options;
}

std::optional<qint64> shownMapId(const Json& travel, const std::optional<Json>& routeMap,
                                 const QList<MapOption>& options)
{
    if (options.isEmpty())
        return std::nullopt;
    // The conditional makes a temporary, and binding it to this reference keeps it alive to the
    // end of the function.
    const Json& mapId = routeMap ? json::member(*routeMap, "id") : Json();
    const qint64 value = idOf(mapId.is_null() ? json::member(travel, "map_id") : mapId);
    for (const MapOption& option : options)
        if (option.id == value)
            return value;
    return options.first().id;
}

Json withRouteMap(const Json& travel, const Json& maps, const QString& attachmentsFolder, qint64 v)
{
    Json imageId;
    for (const Json& map : campaignHub::asMaps(maps)) {
        if (idOf(json::member(map, "id")) == v && mapHasPicture(map, attachmentsFolder)) {
            imageId = json::member(map, "image_id");
            break;
        }
    }
    if (imageId.is_null())
        imageId = json::member(travel, "image_id");
    Json updated = travel.is_object() ? travel : Json::object();
    updated["map_id"] = v;
    updated["image_id"] = json::fromQString(campaignHub::textForm(imageId));
    return updated;
}

Json withStops(const Json& travel, Json stops, const std::optional<QString>& currentName)
{
    QString name = currentName.value_or(QString());
    // An absent name and an empty one are treated alike. The search has to run before stops is
    // moved from below.
    if (name.isEmpty()) {
        for (const Json& stop : stops) {
            if (isFlagged(stop)) {
                name = stopName(stop);
                break;
            }
        }
    }
    Json updated = travel.is_object() ? travel : Json::object();
    updated["stops"] = std::move(stops);
    // Written even when empty, so the name of a removed stop does not linger; with no stop
    // flagged, currentName then falls back to the last one.
    updated["current_name"] = json::fromQString(name);
    return updated;
}

Json hereNow(const Json& stops, int index)
{
    Json list = stops.is_array() ? stops : Json::array();
    // Writes false as well as true, so at most one stop stays flagged; an index outside the list,
    // such as -1, clears them all.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].is_object())
            list[i]["is_current"] = int(i) == index;
    return list;
}

Json swapped(const Json& stops, int a, int b)
{
    Json list = stops.is_array() ? stops : Json::array();
    const int count = int(list.size());
    // Moving the first stop up (0 and -1) changes nothing. Whole stops are exchanged, so a flag
    // travels with its stop.
    if (a >= 0 && b >= 0 && a < count && b < count)
        std::swap(list[std::size_t(a)], list[std::size_t(b)]);
    return list;
}

Json without(const Json& stops, int index)
{
    Json list = stops.is_array() ? stops : Json::array();
    // Later stops move down by one, so indexes taken earlier, such as those from pinStops, no
    // longer hold for the new list.
    if (index >= 0 && index < int(list.size()))
        list.erase(list.begin() + index);
    return list;
}

namespace {

// A copy of the list with one stop changed; the list as it is for an index out of range.
template <typename Change> Json withStop(const Json& stops, int index, Change change)
{
    Json list = stops.is_array() ? stops : Json::array();
    if (index >= 0 && index < int(list.size()) && list[std::size_t(index)].is_object())
        change(list[std::size_t(index)]);
    return list;
}

} // namespace

Json renamed(const Json& stops, int index, const QString& name)
{
    return withStop(stops, index, [&](Json& stop) { stop["name"] = json::fromQString(name); });
}

Json withNotes(const Json& stops, int index, const QString& notes)
{
    return withStop(stops, index, [&](Json& stop) {
        stop["notes"] = json::fromQString(notes);
        // "note" is read before "notes": an older stop carrying it must show the new text too.
        if (stop.contains("note"))
            stop["note"] = json::fromQString(notes);
    });
}

Json placed(const Json& stops, int index, double x, double y)
{
    return withStop(stops, index, [&](Json& stop) {
        stop["x_pct"] = x;
        stop["y_pct"] = y;
    });
}

Json unplaced(const Json& stops, int index)
{
    // The keys are removed, not zeroed, since 0 is a valid position. The stop may still get a pin
    // afterwards, from the label of its name.
    return withStop(stops, index, [](Json& stop) {
        stop.erase("x_pct");
        stop.erase("y_pct");
    });
}

QString newStopName(const Json& stops)
{
    // Each new stop gets a name of its own, so a current place named after one stop never
    // marks the others as where the party is.
    QSet<QString> taken;
    for (const Json& stop : stops.is_array() ? stops : Json::array())
        taken.insert(stopName(stop));
    if (!taken.contains(QStringLiteral("Stop")))
        return QStringLiteral("Stop");
    // Numbered after its place in the route where that number is free.
    for (qsizetype number = qsizetype(stops.size()) + 1;; ++number) {
        // The search ends because only finitely many names are taken. For "Stop", "Inn" and "Stop
        // 4" it starts at 4, finds that taken and gives "Stop 5".
        const QString name = QStringLiteral("Stop ") + QString::number(number);
        if (!taken.contains(name))
            return name;
    }
}

Json appendedAt(const Json& stops, double x, double y)
{
    Json list = stops.is_array() ? stops : Json::array();
    Json stop = Json::object();
    // Named before the stop joins the list, so numbering starts at its own position. It carries no
    // is_current, which isFlagged reads as not current.
    stop["name"] = json::fromQString(newStopName(list));
    stop["notes"] = "";
    stop["x_pct"] = x;
    stop["y_pct"] = y;
    list.push_back(std::move(stop));
    return list;
}

} // namespace rurevuru::travel
