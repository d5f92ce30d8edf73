/*
 * Lets the user place and move a route's stops on a map, and opens that editor in a dialog. Input
 * arrives from the frame's callbacks and the panel's buttons and leaves through Callbacks. The
 * owner answers with setRoute, after which refresh redraws pins, line, rows and the remove button
 * from m_route and m_chosen. Stop numbers and pin numbers differ: pinStops turns a pin into its
 * stop, and pinOf goes the other way.
 */
#include "features/campaigns/hub/travel/route_placer.h"

#include "data/documents/travel_route.h"
#include "features/campaigns/hub/maps/map_frame.h"
#include "features/campaigns/hub/maps/map_zoom_viewport.h"
#include "theme/button_style.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "widgets/app_button.h"
#include "widgets/app_dialog.h"
#include "widgets/page_scroll_bar.h"

#include <QEvent>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace rurevuru {

namespace {

constexpr int kPanelWidth = 240;

// As tall as its list, so the buttons below follow the last stop; a long route scrolls.
class FittingScrollArea final : public QScrollArea
{
public:
    QSize sizeHint() const override
    {
        // With no widget only the two frame edges count. A list of 120 px in an area with a 1 px
        // frame asks for 122.
        const int height = widget() ? widget()->sizeHint().height() : 0;
        return {QScrollArea::sizeHint().width(), height + 2 * frameWidth()};
    }

protected:
    // Rows added to a shown list become visible a turn later, and only then count in its
    // height: the list's own layout request is the one moment its height is known.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
};

// A stop's row: its caption in one line, its name cut with an ellipsis where the panel ends
// while its status stays whole, all of it in its tooltip.
class StopButton final : public QPushButton
{
public:
    void setCaption(const QString& caption, const QString& status)
    {
        if (caption == m_caption && status == m_status)
            return;
        m_caption = caption;
        m_status = status;
        setToolTip(caption + status);
        // The whole text goes in before the measuring, because the base size hint works from the
        // text now on the button; elide shortens it afterwards.
        setText(caption + status);
        // What the button adds around its text (padding, frame), measured on the whole caption.
        m_chrome = QPushButton::sizeHint().width() - fontMetrics().horizontalAdvance(caption + status);
        elide();
    }
    // Width 0 lets the layout narrow the row to the panel, however long the caption is.
    QSize sizeHint() const override { return {0, QPushButton::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QPushButton::resizeEvent(event);
        elide();
    }

private:
    void elide()
    {
        // Say there is room for 210 px, the caption takes 180 and the status 90: the 270 px do not
        // fit, so the caption is elided to 120 and the status follows uncut. A status wider than
        // the room leaves the caption 0, not a negative width.
        const int room = width() - m_chrome;
        const int statusWidth = fontMetrics().horizontalAdvance(m_status);
        const QString shown =
            room >= fontMetrics().horizontalAdvance(m_caption + m_status)
                ? m_caption + m_status
                : fontMetrics().elidedText(m_caption, Qt::ElideRight, std::max(0, room - statusWidth)) +
                      m_status;
        if (shown != text())
            setText(shown);
    }

    QString m_caption;
    QString m_status;
    int m_chrome = 0;
};

} // namespace

// The frame and the viewport both exist before the filter goes on, since eventFilter uses them.
// buildPanel creates m_rows and m_remove, which refresh needs.
RoutePlacer::RoutePlacer(const QString& imagePath, const MapImageAccess& access, int frameHeight,
                         Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("routePlacer"));
    MapFrame::Options options;
    options.imagePath = imagePath;
    options.height = frameHeight;
    options.access = access;
    m_frame = new MapFrame(options);
    m_viewport = new MapZoomViewport(m_frame, QStringLiteral("Scroll to zoom · drag to pan"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(space::xl);
    row->addWidget(m_viewport, 1);
    row->addWidget(buildPanel());
    // The whole picture on open, whatever size the dialog settles at and whenever the
    // picture arrives; a zoom or a pan lets go. The frame already takes the view's width, so
    // a picture that fits at 100 % opens at 100 %.
    m_viewport->fit([this] { return QRectF(m_frame->pictureRect()); }, 0);
    // The frame fits a large picture into its box before the view scales it: the percentage
    // tells the two together, the scale the picture is seen at.
    m_viewport->setContentScale([this] { return m_frame->pictureScale(); });
    connect(m_frame, &MapFrame::pictureChanged, m_viewport, &ZoomViewport::refreshPercent);
    m_frame->installEventFilter(this);
}

// A resize of the frame can change the picture's scale without any zooming, so the percentage is
// read anew. The event is not consumed.
bool RoutePlacer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_frame && event->type() == QEvent::Resize)
        m_viewport->refreshPercent();
    return QWidget::eventFilter(watched, event);
}

RoutePlacer::~RoutePlacer() = default;

QWidget* RoutePlacer::buildPanel()
{
    auto* side = new QWidget;
    side->setObjectName(QStringLiteral("routePanel"));
    side->setFixedWidth(kPanelWidth);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::lg);
    auto* hint = mutedText(QStringLiteral("Choose a stop, then click the map to place it. Drag a pin to move "
                                          "it. With no stop chosen, a click adds a new stop."),
                           TypeRole::Detail, QStringLiteral("routeHint"));
    hint->setLineHeight(1.4);
    column->addWidget(hint);

    // A long route scrolls inside the panel; the map keeps its room.
    auto* scroll = new FittingScrollArea;
    // Maximum makes the size hint the upper limit: a short list gets just its height, a long one
    // can be squeezed and scrolls.
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    scroll->setObjectName(QStringLiteral("routeStops"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(space::xs);
    m_rows = std::make_unique<KeyedRowList<ShownStop, QPushButton>>(
        rows,
        KeyedRowList<ShownStop, QPushButton>::Recipe{
            .key = {},
            .make =
                [this](const ShownStop&, int) {
                    auto* button = new StopButton;
                    button->setCursor(Qt::PointingHandCursor);
                    setButtonVariant(button, ButtonVariant::Text);
                    setButtonSize(button, ButtonSize::Small);
                    button->setObjectName(QStringLiteral("routeStop"));
                    button->setStyleSheet(QStringLiteral("text-align: left;"));
                    connect(button, &QPushButton::clicked, this, [this, button] {
                        // Looked up at click time rather than captured, so it is the row's present
                        // position. With stop 2 chosen, a click on row 2 gives nullopt, and the
                        // next map click adds a stop.
                        const int index = m_rows->rows().indexOf(button);
                        choose(m_chosen == index ? std::nullopt : std::optional<int>(index));
                    });
                    return button;
                },
            .update =
                [](QPushButton* button, const ShownStop& shown) {
                    static_cast<StopButton*>(button)->setCaption(shown.caption, shown.status);
                    setButtonVariant(button, shown.chosen ? ButtonVariant::Filled : ButtonVariant::Text);
                },
            .leave = {},
            .same = {},
        });
    rows->addStretch(1);
    scroll->setWidget(list);
    scroll->viewport()->setAutoFillBackground(false);
    // setWidget turns on the background fill of its widget, so this has to come after it.
    list->setAutoFillBackground(false);
    usePageScrollBars(scroll);
    column->addWidget(scroll);

    m_remove = appButton(QStringLiteral("Remove from map"), {.size = ButtonSize::Small});
    m_remove->setObjectName(QStringLiteral("routeRemoveFromMap"));
    connect(m_remove, &QPushButton::clicked, this, [this] {
        if (m_chosen && m_callbacks.onClear) {
            const auto clear = m_callbacks.onClear;
            clear(*m_chosen);
        }
    });
    column->addWidget(m_remove, 0, Qt::AlignLeft);
    column->addStretch(1);
    return side;
}

void RoutePlacer::setRoute(Route route)
{
    // The choice is a position, checked against the new list before refresh uses it as an index:
    // with stop 2 chosen, a route of two stops drops the choice and one of three keeps it.
    m_route = std::move(route);
    if (m_chosen && *m_chosen >= int(m_route.stops.size()))
        m_chosen.reset();
    refresh();
}

// A number out of range counts as no choice, including the -1 that indexOf gives for an unknown
// button.
void RoutePlacer::choose(std::optional<int> stop)
{
    if (stop && (*stop < 0 || *stop >= int(m_route.stops.size())))
        stop.reset();
    m_chosen = stop;
    refresh();
}

// The position in pinStops is the pin's number. With pinStops {0, 2, 3}, stop 2 has pin 1, while
// stop 1 gives nullopt, which refresh shows as not on the map.
std::optional<int> RoutePlacer::pinOf(int stop) const
{
    const auto found = std::find(m_route.pinStops.begin(), m_route.pinStops.end(), stop);
    if (found == m_route.pinStops.end())
        return std::nullopt;
    return int(found - m_route.pinStops.begin());
}

// With a stop chosen but no onPlace set, nothing happens; the click does not fall back to adding.
// The choice is not cleared here, so further clicks can move the same stop.
void RoutePlacer::tappedAt(double x, double y)
{
    // Copies: the change comes back through setRoute before the call returns.
    if (m_chosen && m_callbacks.onPlace) {
        const auto place = m_callbacks.onPlace;
        place(*m_chosen, x, y);
    } else if (!m_chosen && m_callbacks.onAdd) {
        const auto add = m_callbacks.onAdd;
        add(x, y);
    }
}

void RoutePlacer::refresh()
{
    // Starting from the frame's current options keeps the image, height and access set in the
    // constructor.
    MapFrame::Options options = m_frame->options();
    options.labels = m_route.pins;
    options.routePct = m_route.points;
    options.editable = true;
    // A chosen stop without a pin selects no pin; the current pin is marked only while nothing is
    // chosen.
    options.selectedIndex = m_chosen ? pinOf(*m_chosen) : m_route.currentPin;
    options.onTapAt = [this](double x, double y) { tappedAt(x, y); };
    options.onPinTap = [this](int pin) {
        if (pin >= 0 && pin < int(m_route.pinStops.size()))
            choose(m_route.pinStops[std::size_t(pin)]);
    };
    options.onPinMoved = [this](int pin, double x, double y) {
        if (pin < 0 || pin >= int(m_route.pinStops.size()) || !m_callbacks.onPlace)
            return;
        // The stop number is kept in a local because the callback may replace m_route. The choice
        // is set before the call, so the refresh that comes with setRoute already marks the moved
        // pin.
        const int stop = m_route.pinStops[std::size_t(pin)];
        m_chosen = stop;
        const auto place = m_callbacks.onPlace;
        place(stop, x, y);
    };
    m_frame->setOptions(std::move(options));

    std::vector<ShownStop> shown;
    for (int i = 0; i < int(m_route.stops.size()); ++i) {
        const Json& stop = m_route.stops[std::size_t(i)];
        // Stop 0 with neither name nor pin reads "1. Stop · not on the map": the list counts from
        // 1, the code from 0.
        const QString name = travel::stopName(stop);
        const QString caption =
            QString::number(i + 1) + QStringLiteral(". ") + (name.isEmpty() ? QStringLiteral("Stop") : name);
        const QString status = pinOf(i) ? QString() : QStringLiteral(" · not on the map");
        shown.push_back({i, caption, status, m_chosen == i});
    }
    m_rows->apply(shown);
    // Shown only for a chosen stop that hasOwnPlace accepts; having a pin is not the test.
    m_remove->setVisible(m_chosen && travel::hasOwnPlace(m_route.stops[std::size_t(*m_chosen)]));
}

RoutePlacer* showRouteMapDialog(QWidget* context, const MapImageAccess& access, const QString& imagePath,
                                const QString& title, bool large, RoutePlacer::Callbacks callbacks,
                                std::function<void()> onLarger)
{
    const QSize window = context->window()->size();
    auto* body = new RoutePlacer(imagePath, access, int((large ? 0.72 : 0.56) * window.height()),
                                 std::move(callbacks));
    AppDialog::Options options;
    options.description =
        QStringLiteral("Scroll to zoom, drag to pan. Click the map to place the chosen stop.");
    options.height = 0.92 * window.height();
    QPushButton* larger = nullptr;
    if (!large) {
        larger = appButton(QStringLiteral("New window"),
                           {.size = ButtonSize::Small, .icon = IconId("external-link"), .iconSize = 14});
        larger->setObjectName(QStringLiteral("mapViewNewWindow"));
        options.headerActions = {larger};
    }
    // The stops panel sits beside the map, so the normal viewer is as wide as the label dialog.
    auto* dialog = new AppDialog(title, body, large ? 0.92 * window.width() : 1100, false, options);
    dialog->setObjectName(large ? QStringLiteral("mapViewDialogLarge") : QStringLiteral("mapViewDialog"));
    if (larger) {
        QPointer<AppDialog> guard(dialog);
        // Tells two ways of closing apart: the button sets the flag before closeDialog, any other
        // close leaves it false. Both lambdas share it, so it outlives this function.
        auto reopen = std::make_shared<bool>(false);
        QObject::connect(larger, &QPushButton::clicked, dialog, [guard, reopen] {
            *reopen = true;
            guard->closeDialog();
        });
        // The finished connection has no receiver that would end it, so context is checked before
        // onLarger runs.
        QPointer<QWidget> owner(context);
        QObject::connect(dialog, &AppDialog::finished, [owner, reopen, onLarger = std::move(onLarger)](bool) {
            if (*reopen && owner && onLarger)
                onLarger();
        });
    }
    dialog->open(context);
    body->viewport()->view()->setFocus(Qt::OtherFocusReason);
    return body;
}

} // namespace rurevuru

#include "moc_route_placer.cpp"
