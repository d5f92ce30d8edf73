/*
 * Checks the functions that work on a travel plan kept as plain JSON: its stops, the current
 * place, the pins drawn on a map and the choice of that map. The edits shown take a list of stops
 * and return a changed one, and withStops puts such a list back into the plan and settles the
 * stored current name. That order matters, as the name depends on which stop is flagged in the new
 * list. Pins are computed from stops and map labels and never stored.
 */
#include "data/documents/travel_route.h"
#include "data/json/json_util.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

using namespace travel;

// Malformed text throws, so a typing mistake in a test's JSON fails that test at once.
Json parse(const char* text)
{
    return Json::parse(text);
}

// Pins as "name@x,y" (with "*" for a current stop), for comparing whole lists at once.
QStringList pinsText(const Json& pins)
{
    QStringList out;
    for (const Json& pin : pins) {
        // The typed reads throw if a key has another kind, so this also checks that pins carry
        // numbers even where the stop or label had text such as "12.5".
        out.append(QString::fromStdString(pin["name"].get<std::string>()) + QLatin1Char('@') +
                   QString::number(pin["x_pct"].get<double>()) + QLatin1Char(',') +
                   QString::number(pin["y_pct"].get<double>()) +
                   (pin["is_current"].get<bool>() ? QStringLiteral("*") : QString()));
        // Sits in the helper so that each pin list compared through it is checked for this as
        // well.
        EXPECT_EQ(pin["is_secret"], false);
    }
    return out;
}

TEST(TravelRoute, CurrentPlaceAndCurrentRows)
{
    const struct
    {
        const char* travel;
        const char* current;
        // One value for each usable stop. Items that are not objects are dropped first, so
        // [3,"x",{"name":7}] gives a single row.
        std::vector<bool> rows;
        // Taken from a flagged stop only: the stop "C" has notes, but is current merely by being
        // last, and gives no text here.
        const char* note;
    } cases[] = {
        {R"({"stops":[],"current_name":"  "})", "", {}, ""},
        {R"({"current_name":" Ravenhold "})", "Ravenhold", {}, ""},
        // The stored name marks every row named exactly like it, letter case included.
        {R"({"stops":[{"name":"A"},{"name":"B"},{"name":"b"},{"name":" B "}],"current_name":"B"})",
         "B",
         {false, true, false, true},
         ""},
        // The flag wins over the stored name, and only flagged rows count then.
        {R"({"stops":[{"name":"A"},{"name":" B ","is_current":true,"notes":" ford "},{"name":"C"}],
             "current_name":"A"})",
         "B",
         {false, true, false},
         "ford"},
        {R"({"stops":[{"name":"A","is_current":"true"},{"name":"C","note":"n","notes":"x"}]})",
         "C",
         {false, true},
         ""},
        {R"({"stops":{"name":"A"},"current_name":""})", "", {}, ""},
        {R"({"stops":[3,"x",{"name":7}]})", "7", {true}, ""},
    };
    for (const auto& c : cases) {
        const Json travel = parse(c.travel);
        const Json stops = stopsOf(travel);
        // The flag is asked first, then the stored name, and then the last stop. A flag must be a
        // real boolean: with "is_current":"true" on A and no stored name, the place is C.
        const QString current = currentName(travel, stops);
        EXPECT_EQ(current, QString::fromUtf8(c.current)) << c.travel;
        // The rows are worked out from the name found above, so the two calls must be given the
        // same list of stops.
        EXPECT_EQ(currentRows(stops, current), c.rows) << c.travel;
        EXPECT_EQ(currentNote(stops), QString::fromUtf8(c.note)) << c.travel;
    }
}

TEST(TravelRoute, MovingAndRemovingKeepTheFlagOrClearTheStoredName)
{
    const Json travel = parse(R"({"stops":[{"name":"A","x":1},{"name":"B","is_current":true},{"name":"C"}],
                  "current_name":"B","map_id":4,"current_stop_id":9,"extra":"kept"})");
    const Json stops = stopsOf(travel);

    // B carries the flag, so its name is written again after the move. Keys that have nothing to
    // do with stops pass through untouched.
    const Json moved = withStops(travel, swapped(stops, 0, 1));
    EXPECT_EQ(moved["stops"], parse(R"([{"name":"B","is_current":true},{"name":"A","x":1},{"name":"C"}])"));
    EXPECT_EQ(moved["current_name"], "B");
    EXPECT_EQ(moved["map_id"], 4);
    EXPECT_EQ(moved["current_stop_id"], 9);
    EXPECT_EQ(moved["extra"], "kept");

    // Removing B takes the only flag with it. The stored name is cleared, as it would otherwise
    // name a stop that is gone, and the current place falls back to the last stop, C.
    const Json removed = withStops(travel, without(stops, 1));
    EXPECT_EQ(removed["current_name"], "");
    EXPECT_EQ(currentName(removed, stopsOf(removed)), QStringLiteral("C"));

    // Without any flag a reorder clears the stored name too.
    const Json unflagged = parse(R"({"stops":[{"name":"A"},{"name":"B"}],"current_name":"A"})");
    EXPECT_EQ(withStops(unflagged, swapped(stopsOf(unflagged), 1, 0))["current_name"], "");
    // With three stops, index 3 is past the end, and the list comes back unchanged.
    EXPECT_EQ(swapped(stops, 2, 3), stops);
    EXPECT_EQ(without(stops, 5), stops);
}

TEST(TravelRoute, HereNowFlagsOneStopAndStoresItsNameUntrimmed)
{
    const Json travel = parse(R"({"stops":[{"name":"A","is_current":true},{"name":" B ","note":"n"},{}]})");
    const Json stops = hereNow(stopsOf(travel), 1);
    // The other stops get an explicit false, even the empty one that had no such key, so an older
    // flag cannot remain beside the new one.
    EXPECT_EQ(stops, parse(R"([{"name":"A","is_current":false},{"name":" B ","note":"n","is_current":true},
                               {"is_current":false}])"));
    // A name passed in is stored exactly as given, spaces included.
    EXPECT_EQ(withStops(travel, stops, QStringLiteral(" B "))["current_name"], " B ");
    // An empty given name falls back to the flagged stop's, trimmed.
    EXPECT_EQ(withStops(travel, stops, QString())["current_name"], "B");
}

TEST(TravelRoute, PinsComeFromStopsOrSameNamedLabels)
{
    // Two labels match "Ford" once trimmed and compared without case, and the later one supplies
    // the place: 7,8 and not 5,6. The label "Keep" has an unreadable coordinate and so places
    // nothing.
    const Json labels = parse(R"([{"name":" Ford ","x_pct":5,"y_pct":6},{"name":"ford","x_pct":"7","y_pct":8},
                                  {"name":"","x_pct":1,"y_pct":1},{"name":"Keep","x_pct":"bad","y_pct":2}])");
    // Covers stops with both coordinates, with one, with unreadable ones and with none. A stop
    // that lacks a full pair looks for a label of its name, so "Ford" with only x 90 lands on the
    // label.
    const Json stops = parse(R"([
        {"name":"  FORD "},
        {"name":"Inn","x_pct":"12.5","y_pct":40},
        {"name":"Ford","x_pct":90},
        {"name":"Lost","x_pct":"east","y_pct":3},
        {"name":"Keep"},
        {"x_pct":"","y_pct":1},
        {"x_pct":50,"y_pct":"60","is_current":true},
        {"name":"Last","x_pct":1,"y_pct":2,"is_current":true}
    ])");
    const Json pins = travelRoutePins(stops, labels);
    // Numbers follow the list of stops, not the list of pins: stops 4 to 6 have no place, so the
    // pin after 3 is 7. A stop without a name is shown as "Stop".
    EXPECT_EQ(pinsText(pins), QStringList({QStringLiteral("1.   FORD @7,8"), QStringLiteral("2. Inn@12.5,40"),
                                           QStringLiteral("3. Ford@7,8"), QStringLiteral("7. Stop@50,60*"),
                                           QStringLiteral("8. Last@1,2*")}));
    EXPECT_EQ(routePoints(pins), QList<QPointF>({{7, 8}, {12.5, 40}, {7, 8}, {50, 60}, {1, 2}}));
    // Two stops are flagged and the last one wins, which is pin 4 counted from zero.
    EXPECT_EQ(currentPin(pins), 4);
    // Maps each pin back to its stop, counted from zero. It has to skip the same stops as the pins
    // do, or a click on a pin would reach the wrong stop.
    EXPECT_EQ(pinStops(stops, labels), (std::vector<int>{0, 1, 2, 6, 7})) << "the stop behind each pin";
    EXPECT_FALSE(hasOwnPlace(stops[0]));
    EXPECT_TRUE(hasOwnPlace(stops[1]));
    EXPECT_FALSE(hasOwnPlace(stops[2])) << "one coordinate is no place";
    EXPECT_EQ(currentPin(travelRoutePins(parse(R"([{"name":"A","x_pct":1,"y_pct":1}])"), Json::array())),
              std::nullopt);
}

// Edits of one stop: the rest of the stop and of the list stay as they were, and an index
// out of range changes nothing.
TEST(TravelRoute, StopEditsChangeOnlyTheirKeys)
{
    // The first stop has a place and an extra key, and the second has notes under both spellings,
    // so each edit has something to leave alone.
    const Json stops =
        parse(R"([{"name":"A","x_pct":"3","y_pct":4,"extra":1},{"name":"B","note":"old","notes":"older"}])");
    EXPECT_EQ(renamed(stops, 1, QStringLiteral("Bridge"))[1],
              parse(R"({"name":"Bridge","note":"old","notes":"older"})"));
    // Both keys are present, so both are set; changing one alone would leave the old text in the
    // other. The first stop has neither, and gets only "notes".
    EXPECT_EQ(withNotes(stops, 1, QStringLiteral("new"))[1],
              parse(R"({"name":"B","note":"new","notes":"new"})"));
    EXPECT_EQ(withNotes(stops, 0, QStringLiteral("n"))[0],
              parse(R"({"name":"A","x_pct":"3","y_pct":4,"extra":1,"notes":"n"})"));
    EXPECT_EQ(placed(stops, 1, 12.5, 99)[1],
              parse(R"({"name":"B","note":"old","notes":"older","x_pct":12.5,"y_pct":99})"));
    // The text coordinate "3" is replaced by a number, and the key keeps its position.
    EXPECT_EQ(placed(stops, 0, 1, 2)[0], parse(R"({"name":"A","x_pct":1,"y_pct":2,"extra":1})"));
    // The keys are removed altogether, so the stop can take its place from a label again.
    EXPECT_EQ(unplaced(stops, 0)[0], parse(R"({"name":"A","extra":1})"));
    EXPECT_EQ(appendedAt(stops, 20, 30)[2], parse(R"({"name":"Stop","notes":"","x_pct":20,"y_pct":30})"));
    // One index before the two stops and one just after them.
    for (const int outside : {-1, 2})
        EXPECT_EQ(placed(stops, outside, 1, 1), stops);
}

// Added stops take names of their own, so only one of them can be where the party is.
TEST(TravelRoute, NewStopsAreNamedApart)
{
    struct Case
    {
        const char* stops;
        const char* name;
    };
    // Plain "Stop" is used while it is free. After that the number starts at the size of the list
    // plus one and goes up until the name is free: with Stop, Stop 3 and Stop 4 it starts at 4,
    // which is taken, and gives 5.
    for (const Case& c : {
             Case{R"([])", "Stop"},
             Case{R"([{"name":"Inn"}])", "Stop"},
             Case{R"([{"name":" Stop "}])", "Stop 2"},
             Case{R"([{"name":"Stop"},{"name":"Inn"}])", "Stop 3"},
             Case{R"([{"name":"Stop"},{"name":"Stop 2"}])", "Stop 3"},
             Case{R"([{"name":"Stop"},{"name":"Stop 3"},{"name":"Stop 4"}])", "Stop 5"},
             Case{R"([{"name":"Stop"},{}])", "Stop 3"},
         }) {
        SCOPED_TRACE(c.stops);
        EXPECT_EQ(newStopName(parse(c.stops)), QString::fromUtf8(c.name));
        // The appended stop must get the very name that newStopName foretells for the same list.
        EXPECT_EQ(appendedAt(parse(c.stops), 1, 2).back()["name"], c.name);
    }
    const Json two = parse(R"([{"name":"Stop"},{"name":"Stop 2"}])");
    // Rows are matched by name, so two stops both called "Stop" would both be marked.
    EXPECT_EQ(currentRows(two, QStringLiteral("Stop")), std::vector<bool>({true, false}));
}

TEST(TravelRoute, FirstAndThirdPlacedKeepTheirOwnNumbers)
{
    const Json pins = travelRoutePins(
        parse(R"([{"name":"A","x_pct":10,"y_pct":10},{"name":"B"},{"name":"C","x_pct":30,"y_pct":40}])"),
        Json::array());
    EXPECT_EQ(pinsText(pins), QStringList({QStringLiteral("1. A@10,10"), QStringLiteral("3. C@30,40")}));
    // The route joins A straight to C, as B has no place.
    EXPECT_EQ(routePoints(pins).size(), 2);
}

TEST(TravelRoute, RouteMapAndItsChoice)
{
    // A map can be offered only if it has a positive id and a picture, which leaves 7 and 8.
    // "Bare" has no picture, "Coast" has no id, "Cellar" has a negative id, and the picture of
    // "Nowhere" is not found.
    const Json maps = parse(R"([
        {"title":"Bare","id":3},
        {"title":"  ","name":" Coast ","imagePath":"https://img.test/coast.png"},
        {"title":"Vale","id":"7","image_id":"img-7"},
        {"title":"","id":8,"src":"http://img.test/x.png"},
        {"title":"Cellar","id":-2,"image_id":"neg"},
        {"title":"Nowhere","id":9,"imagePath":"missing.png"},
        "not a map"
    ])");
    const struct
    {
        const char* travel;
        const char* routeTitle;
        // The id to show as chosen, which may differ from the route map: "Coast" and "Bare" are
        // not among the options, so the first option, 7, is shown instead.
        std::optional<qint64> shown;
    } cases[] = {
        {R"({})", "  ", 7},
        // A map named by map_id is the route map even without a picture.
        {R"({"map_id":3})", "Bare", 7},
        {R"({"map_id":"8"})", "", 8},
        {R"({"map_id":"8.5"})", "  ", 7},
        {R"({"map_id":true})", "  ", 7},
        {R"({"map_id":12})", "  ", 7},
    };
    // A map_id may be text, so "8" finds map 8. The values "8.5", true and the unknown 12 find
    // nothing, and the first map with a picture, "Coast", is taken as if no id were stored.
    for (const auto& c : cases) {
        const Json travel = parse(c.travel);
        const std::optional<Json> route = pickTravelMap(travel, maps, QString());
        // Needed before the optional is dereferenced on the next line.
        ASSERT_TRUE(route.has_value()) << c.travel;
        EXPECT_EQ((*route)["title"], c.routeTitle) << c.travel;
        const QList<MapOption> options = mapOptions(maps, QString());
        EXPECT_EQ(shownMapId(travel, route, options), c.shown) << c.travel;
    }

    const QList<MapOption> options = mapOptions(maps, QString());
    // Guards the indexing below, which must not run on a shorter list.
    ASSERT_EQ(options.size(), 2);
    EXPECT_EQ(options[0].id, 7);
    EXPECT_EQ(options[0].title, QStringLiteral("Vale"));
    EXPECT_EQ(options[1].id, 8);
    EXPECT_EQ(options[1].title, QStringLiteral("Untitled map"));

    // Maps without server identifiers: the first with a picture, and nothing to choose.
    const Json plain = parse(R"([{"title":"None"},{"title":"Web","url":"https://img.test/w.png"}])");
    EXPECT_EQ(pickTravelMap(Json::object(), plain, QString())->at("title"), "Web");
    EXPECT_TRUE(mapOptions(plain, QString()).isEmpty());
    // With no options there is nothing to show as chosen, so there is no id.
    EXPECT_EQ(shownMapId(Json::object(), std::nullopt, {}), std::nullopt);
    EXPECT_EQ(pickTravelMap(parse(R"({"map_id":1})"), parse(R"([{"title":"None","id":1}])"), QString())
                  ->at("title"),
              "None");
    // Neither a stored id nor a picture points to a map, so none is picked.
    EXPECT_FALSE(pickTravelMap(Json::object(), parse(R"([{"title":"None"}])"), QString()));
}

TEST(TravelRoute, ChoosingAMapStoresItsIdAsIntegerAndImageIdAsText)
{
    // The ids and image ids are deliberately of mixed kinds, text "7" beside number 8 and an image
    // id given as a number.
    const Json maps = parse(R"([{"id":"7","image_id":123},{"id":8,"url":"https://img.test/a.png"}])");
    const Json travel = parse(R"({"stops":[{"name":"A"}],"current_name":"A","map_id":0,"image_id":"old"})");

    // The map is looked up by number although its id is stored as the text "7".
    const Json seven = withRouteMap(travel, maps, QString(), 7);
    EXPECT_EQ(seven["map_id"], 7);
    EXPECT_TRUE(seven["map_id"].is_number_integer());
    EXPECT_EQ(seven["image_id"], "123");
    EXPECT_EQ(seven["stops"], travel["stops"]);
    // Choosing a map leaves the stored name alone. Going through withStops would have cleared it,
    // since no stop is flagged here.
    EXPECT_EQ(seven["current_name"], "A");

    // A map without an image id keeps the previous one.
    EXPECT_EQ(withRouteMap(travel, maps, QString(), 8)["image_id"], "old");
    // With no earlier image id to keep, the key is still written, as empty text.
    EXPECT_EQ(withRouteMap(Json::object(), maps, QString(), 8)["image_id"], "");
}

} // namespace
} // namespace rurevuru
