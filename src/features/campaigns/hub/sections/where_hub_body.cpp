/*
 * Shows a party's route and sends edits of it to the owner. Data comes in through the constructor,
 * setData() or the access watch; each leads to refresh(), which first has derive() work out the
 * stops, map, picture and pins and then fills the widgets and an open viewer from them. Edits run
 * the other way: a row, the map select or the viewer builds a changed travel object from m_travel
 * and gives it to m_onChanged. m_travel itself is left alone, so an edit shows once setData()
 * brings the new object back.
 */
#include "features/campaigns/hub/sections/where_hub_body.h"

#include "data/documents/campaign_hub.h"
#include "data/documents/travel_route.h"
#include "features/campaigns/hub/maps/map_preview.h"
#include "features/campaigns/hub/travel/travel_stop_row.h"
#include "theme/app_tokens.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_confirm.h"
#include "widgets/app_select.h"
#include "widgets/part_visibility.h"

#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

// A column whose first child sits `top` below what comes before it.
QVBoxLayout* block(QWidget* owner, int top, int spacing = 0)
{
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, top, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// The tinted box that says where the party is now.
class CurrentPlaceBox final : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTokens& tokens = tokensFor(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(lerpColor(tokens.primary, tokens.border, 0.65), 1));
        painter.setBrush(withOpacity(tokens.primary, 0.08));
        // A 1 pixel pen is centred on the path, so the half pixel inset keeps the whole line
        // inside the widget: at a width of 200 it runs from 0.5 to 199.5.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

} // namespace

WhereHubBody::WhereHubBody(StateContainer& container, const Json& travel, const Json& maps,
                           std::function<void(Json)> onChanged, QWidget* parent)
    : QWidget(parent), m_onChanged(std::move(onChanged)), m_accessWatch(container)
{
    setObjectName(QStringLiteral("whereHubBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildCurrentBox());
    m_empty = mutedText(QStringLiteral("No route yet. Add the party’s first stop."), TypeRole::Body,
                        QStringLiteral("travelEmpty"));
    column->addWidget(m_empty);

    m_rowsBlock = new QWidget(this);
    auto* rows = new QVBoxLayout(m_rowsBlock);
    rows->setContentsMargins(0, space::lg, 0, space::md);
    rows->setSpacing(space::md);
    m_rows = std::make_unique<KeyedRowList<ShownStop, TravelStopRow>>(
        rows, KeyedRowList<ShownStop, TravelStopRow>::Recipe{
                  .key = {},
                  // Made inside its block, so that a row is not styled again as it joins it.
                  .make = [this](const ShownStop&, int) { return new TravelStopRow(m_rowsBlock); },
                  .update = [this](TravelStopRow* row, const ShownStop& shown) { showStop(row, shown); },
                  .leave = {},
                  .same = {},
              });
    column->addWidget(m_rowsBlock);

    m_selectBlock = new QWidget;
    AppSelect::Options settings;
    settings.label = QStringLiteral("Plot route on");
    m_select = new AppSelect({}, settings);
    m_select->setObjectName(QStringLiteral("travelMapSelect"));
    connect(m_select, &AppSelect::changed, this,
            [this](const QVariant& value) { chooseMap(value.toLongLong()); });
    block(m_selectBlock, 8)->addWidget(m_select);
    column->addWidget(m_selectBlock);

    m_previewBlock = new QWidget;
    QVBoxLayout* preview = block(m_previewBlock, 12);
    m_preview = new MapPreview(MapPreview::Options{});
    m_preview->setObjectName(QStringLiteral("travelMapPreview"));
    connect(m_preview, &QAbstractButton::clicked, this, &WhereHubBody::openViewer);
    preview->addWidget(m_preview);
    preview->addSpacing(space::sm);
    preview->addWidget(mutedText(QStringLiteral("Open the map to zoom and pan the party’s route."),
                                 TypeRole::Caption, QStringLiteral("travelMapHint")));
    column->addWidget(m_previewBlock);

    m_uploadHint =
        mutedText(QStringLiteral("Upload a campaign map to place markers and draw the party’s path."),
                  TypeRole::Body, QStringLiteral("travelUploadHint"));
    m_uploadHint->setContentsMargins(0, space::md, 0, 0);
    column->addWidget(m_uploadHint);

    m_accessWatch.follow(this, [this] {
        m_access = m_accessWatch.read();
        refresh();
    });
    // Anything but an object becomes an empty one, so the code below has a single form to read and
    // setData() a single form to compare with.
    m_travel = travel.is_object() ? travel : Json::object();
    m_maps = maps;
    // The travel object, the maps and the access all have to be set before refresh(), because
    // derive() reads the three together. The call also comes after the last widget is made, since
    // it touches nearly all of them.
    m_access = m_accessWatch.read();
    refresh();
}

QWidget* WhereHubBody::buildCurrentBox()
{
    m_currentBox = new CurrentPlaceBox;
    m_currentBox->setObjectName(QStringLiteral("travelCurrentBox"));
    auto* column = new QVBoxLayout(m_currentBox);
    column->setContentsMargins(space::xl, space::lgXl, space::xl, space::lgXl);
    column->setSpacing(0);
    auto* caption =
        mutedText(QStringLiteral("Currently in"), TypeRole::Detail, QStringLiteral("travelCurrentCaption"));
    column->addWidget(caption);
    m_current = new TextLabel(QString(), TextRole::BodyMedium);
    m_current->setObjectName(QStringLiteral("travelCurrentName"));
    m_current->setTextFont(roleFont(TypeRole::Figure));
    m_current->setWordWrap(true);
    m_current->setContentsMargins(0, space::xs, 0, 0);
    column->addWidget(m_current);
    m_note = mutedText(QString(), TypeRole::Detail, QStringLiteral("travelCurrentNote"));
    m_note->setContentsMargins(0, space::xs, 0, 0);
    column->addWidget(m_note);
    return m_currentBox;
}

void WhereHubBody::setData(const Json& travel, const Json& maps)
{
    const Json next = travel.is_object() ? travel : Json::object();
    // Equal data ends here, so being told the same thing twice leaves rows, select and preview
    // untouched.
    if (next == m_travel && maps == m_maps)
        return;
    m_travel = next;
    m_maps = maps;
    refresh();
}

// The order matters: the current name needs the stops, the picture and the labels need the route
// map, the pins need stops and labels, and the points and the current pin need the pins.
void WhereHubBody::derive()
{
    m_stops = travel::stopsOf(m_travel);
    m_currentName = travel::currentName(m_travel, m_stops);
    m_routeMap = travel::pickTravelMap(m_travel, m_maps, m_access.attachmentsFolder);
    // Without a route map the travel object itself is asked for a picture, and the pins are then
    // worked out with an empty label list.
    m_picture = maps::resolvedMapImagePath(m_routeMap ? *m_routeMap : m_travel, m_access.apiRoot);
    const Json labels = m_routeMap ? maps::mapLabels(*m_routeMap) : Json::array();
    m_pins = travel::travelRoutePins(m_stops, labels);
    m_pinStops = travel::pinStops(m_stops, labels);
    QList<QPointF> points = travel::routePoints(m_pins);
    // The painter repaints for a new list object only, so an unchanged route keeps its own.
    if (!m_points || *m_points != points)
        m_points = std::make_shared<const QList<QPointF>>(std::move(points));
    m_currentPin = travel::currentPin(m_pins);
}

void WhereHubBody::refresh()
{
    derive();
    const bool hasStops = !m_stops.empty();
    // Stops without a current name still show the box, reading "Nowhere yet"; the empty text takes
    // its place only when there is neither a name nor a stop.
    const bool showBox = !m_currentName.isEmpty() || hasStops;
    setPartShown(m_currentBox, showBox);
    setPartShown(m_empty, !showBox);
    m_current->setText(m_currentName.isEmpty() ? QStringLiteral("Nowhere yet") : m_currentName);
    const QString note = travel::currentNote(m_stops);
    m_note->setText(note);
    setPartShown(m_note, !note.isEmpty());
    refreshRows();
    refreshMap();
    // A viewer that is open gets the new route too. The QPointer turns null when the viewer is
    // destroyed, so none has to sign off here.
    if (m_placer)
        m_placer->setRoute(route());
}

RoutePlacer::Route WhereHubBody::route() const
{
    return {m_stops, m_pins, m_pinStops, m_points, m_currentPin};
}

// Reads the stored member and not m_currentName, which derive() works out with the help of the
// stops: passing that one back would write a derived name into the travel object.
QString WhereHubBody::keptCurrentName() const
{
    return campaignHub::textForm(json::member(m_travel, "current_name"));
}

void WhereHubBody::refreshRows()
{
    const int count = int(m_stops.size());
    const std::vector<bool> current = travel::currentRows(m_stops, m_currentName);
    std::vector<ShownStop> shown;
    shown.reserve(m_stops.size());
    // Of 3 stops only index 2 is marked last. The mark is part of ShownStop, so adding a fourth
    // stop changes what the third row is given, and that row gains its move down action.
    for (int i = 0; i < count; ++i)
        shown.push_back({i, i + 1 == count, bool(current[std::size_t(i)]), m_stops[std::size_t(i)]});
    m_rows->apply(shown);
    setPartShown(m_rowsBlock, count > 0);
}

void WhereHubBody::showStop(TravelStopRow* row, const ShownStop& shown)
{
    // The actions hold the place and not the stop, and read m_stops when they run. They fit the
    // route only as long as the row is updated whenever its place or its neighbours change.
    const int i = shown.index;
    TravelStopRow::Actions actions;
    // The bounds are checked here because the stop's name is read by index as well; that name
    // becomes the current place.
    actions.onHere = [this, i] {
        if (i < int(m_stops.size()))
            emitStops(travel::hereNow(m_stops, i),
                      campaignHub::textForm(json::member(m_stops[std::size_t(i)], "name")));
    };
    if (i > 0)
        actions.onUp = [this, i] { emitStops(travel::swapped(m_stops, i, i - 1)); };
    if (!shown.last)
        actions.onDown = [this, i] { emitStops(travel::swapped(m_stops, i, i + 1)); };
    actions.onRemove = [this, i] { confirmRemove(i); };
    // Renaming the stop the party is at renames the current place with it.
    actions.onRename = [this, i, current = shown.current](const QString& name) {
        emitStops(travel::renamed(m_stops, i, name), current ? name : keptCurrentName());
    };
    actions.onNotes = [this, i](const QString& notes) {
        emitStops(travel::withNotes(m_stops, i, notes), keptCurrentName());
    };
    row->setStop(i + 1, shown.stop, shown.current, std::move(actions));
}

void WhereHubBody::refreshMap()
{
    const QList<travel::MapOption> options = travel::mapOptions(m_maps, m_access.attachmentsFolder);
    QList<AppSelectOption> choices;
    for (const travel::MapOption& option : options)
        choices.append({QVariant(option.id), option.title});
    // The options go in before the value, so that the value set next can be found among them.
    m_select->setOptions(choices);
    const std::optional<qint64> shown = travel::shownMapId(m_travel, m_routeMap, options);
    m_select->setValue(shown ? QVariant(*shown) : QVariant());
    setPartShown(m_selectBlock, !choices.isEmpty());

    const bool exists = maps::mapImageExists(m_picture, m_access.attachmentsFolder);
    setPartShown(m_previewBlock, exists);
    setPartShown(m_uploadHint, !exists && !m_stops.empty());
    // The preview keeps its last options while its block is hidden; they are replaced once there
    // is a picture again.
    if (!exists)
        return;
    MapPreview::Options preview;
    preview.imagePath = m_picture;
    preview.labels = m_pins;
    preview.height = 320;
    preview.access = m_access;
    preview.routePct = m_points;
    preview.selectedIndex = m_currentPin;
    m_preview->setOptions(preview);
}

// Without a name the optional is passed on empty, as moving or removing a stop does; the other
// edits name the current place outright. The callback is tested first because calling an empty
// std::function throws.
void WhereHubBody::emitStops(Json stops, const std::optional<QString>& currentName)
{
    if (m_onChanged)
        m_onChanged(travel::withStops(m_travel, std::move(stops), currentName));
}

void WhereHubBody::chooseMap(qint64 id)
{
    if (m_onChanged)
        m_onChanged(travel::withRouteMap(m_travel, m_maps, m_access.attachmentsFolder, id));
}

void WhereHubBody::confirmRemove(int index)
{
    if (index < 0 || index >= int(m_stops.size()))
        return;
    // The answer may come after this widget is gone, so the callback holds a guarded pointer
    // instead of `this`.
    QPointer<WhereHubBody> self(this);
    const Json asked = m_stops[std::size_t(index)];
    showAppConfirm(this, QStringLiteral("Remove this stop from the route?"),
                   [self, index, asked](bool confirmed) {
                       if (!self || !confirmed)
                           return;
                       // The route may have changed while the question was open: remove the stop that was
                       // asked about, not whatever now sits at its place.
                       const Json& stops = self->m_stops;
                       // With B asked about at index 1 of A, B, C and X since added in front,
                       // index 1 now holds A, so the loop finds B at 2. Among equal stops the
                       // asked place wins, then the first match; a stop edited or removed
                       // meanwhile matches nothing and no change is sent.
                       int at = index < int(stops.size()) && stops[std::size_t(index)] == asked ? index : -1;
                       for (int i = 0; at < 0 && i < int(stops.size()); ++i)
                           if (stops[std::size_t(i)] == asked)
                               at = i;
                       if (at >= 0)
                           self->emitStops(travel::without(stops, at));
                   });
}

void WhereHubBody::openViewer(bool large)
{
    if (!maps::mapImageExists(m_picture, m_access.attachmentsFolder))
        return;
    RoutePlacer::Callbacks callbacks;
    callbacks.onPlace = [this](int stop, double x, double y) {
        emitStops(travel::placed(m_stops, stop, x, y), keptCurrentName());
    };
    callbacks.onClear = [this](int stop) { emitStops(travel::unplaced(m_stops, stop), keptCurrentName()); };
    // As the hub's "Add stop": a stop of its own name, which is where the party is when
    // nowhere was.
    callbacks.onAdd = [this](double x, double y) {
        // A stored name of only spaces counts as nowhere. Both the new stop and its name are
        // worked out from the list as it is before the addition, so they have to be given the same
        // m_stops.
        const QString kept = keptCurrentName();
        emitStops(travel::appendedAt(m_stops, x, y),
                  kept.trimmed().isEmpty() ? travel::newStopName(m_stops) : kept);
    };
    QPointer<WhereHubBody> self(this);
    // The last argument opens the viewer again with `large` set, and m_placer then points to the
    // newer one, which is the one refresh() keeps up to date.
    m_placer = showRouteMapDialog(this, m_access, m_picture,
                                  m_routeMap ? maps::mapTitle(*m_routeMap) : QStringLiteral("Party route"),
                                  large, std::move(callbacks), [self] {
                                      if (self)
                                          self->openViewer(true);
                                  });
    // Later routes arrive through refresh(), but a viewer just opened would have to wait for the
    // next change without this first one.
    m_placer->setRoute(route());
}

} // namespace rurevuru

#include "moc_where_hub_body.cpp"
