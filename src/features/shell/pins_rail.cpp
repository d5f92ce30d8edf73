/*
 * Builds the pinned column, keeps its rows in step with the watched lists and sends reorders,
 * unpins and opens to the store and the router. A change in a list requests a render, refresh()
 * turns the pins into ShownPin values, and the keyed row list applies them to the widgets. A
 * change of page takes the shorter way through markCurrent(), which reuses what the latest refresh
 * made. A row's grip drives startDrag(), moveDrag() and drop() in that order; they share m_drag,
 * and while it holds a row both update paths stand aside, so positions taken at the start of the
 * drag stay true until the drop.
 */
#include "features/shell/pins_rail.h"

#include "data/store/calendar_sessions.h"
#include "data/store/characters.h"
#include "data/store/combat.h"
#include "data/store/pins.h"
#include "features/shell/pin_row.h"
#include "features/shell/pins_timer_block.h"
#include "features/shell/quiet_scroll_area.h"
#include "state/calendar_providers.h"
#include "state/campaign_providers.h"
#include "state/catalog_providers.h"
#include "state/catalog_type_counts.h"
#include "state/character_providers.h"
#include "state/combat_providers.h"
#include "state/object_value.h"
#include "state/router_state.h"
#include "state/shell_providers.h"
#include "state/social_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/render_scheduler.h"
#include "ui/write_failure.h"
#include "widgets/app_icon_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace rurevuru {

namespace {

constexpr int kRowGap = 4;

// The latest value as a borrowed view, empty before the first delivery. The span owns nothing, so
// it is for use at once and not for keeping across a change of the stream.
template <typename T> std::span<const T> listOf(const StreamValue<std::vector<T>>& value)
{
    const std::optional<std::vector<T>>& latest = value.state().latest();
    return latest ? std::span<const T>(*latest) : std::span<const T>();
}

// The two leading spaces part the count from the title, since the header row has no spacing: 1
// gives "  1 item", 0 gives "  0 items".
QString itemCount(int n)
{
    return QStringLiteral("  ") + QString::number(n) +
           (n == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
}

} // namespace

namespace {

// Reads a list ahead of its first load a piece a call (false while pieces are left), then
// loads it from what was read.
template <typename T>
bool readAhead(StateContainer& container, const Provider<T>& list, bool (*readPiece)(AppDatabase&, int),
               int rows)
{
    // Once the list is in the container there is nothing left to read ahead, so a repeated call
    // goes straight to the read below and reports the part as done.
    if (!container.contains(list)) {
        try {
            if (!readPiece(container.read(databaseProvider).get(), rows))
                return false;
        } catch (...) {
            // The list's own read meets the failure and shows it.
        }
    }
    container.read(list);
    return true;
}

} // namespace

bool PinsRail::readLists(StateContainer& container, int part)
{
    // Parts 0 and 3 are read ahead: a thousand characters' sheets, or a thousand sessions,
    // take longer than a frame's share to read at once.
    switch (part) {
    case 0:
        return readAhead(container, charactersProvider, &store::readCharactersAhead, kCharactersAheadRows);
    // The others by their cost at a thousand characters: together they take about a frame.
    case 1:
        container.read(pinsProvider);
        container.read(sheetNpcsProvider);
        container.read(campaignsProvider);
        container.read(campaignMembersProvider);
        break;
    case 2:
        container.read(npcsProvider);
        container.read(encountersProvider);
        // What the sidebar counts: its first read would otherwise join the frame's turn.
        container.read(catalogCountsProvider);
        container.read(catalogTypeCountsProvider);
        container.read(notificationsUnreadProvider);
        break;
    // Part 3, and any number outside 0 to 2, ends here. Like part 0 it may return false, and the
    // caller then calls again with the same part.
    default:
        return readAhead(container, sessionsProvider, &store::readSessionsAhead, kSessionsAheadRows);
    }
    return true;
}

// Members are initialised in the order the header declares them, not the order written here:
// m_list must stay declared before m_listLayout, which is built on it. m_renders has to exist
// before the watches below, whose callback uses it.
PinsRail::PinsRail(StateContainer& container, QWidget* parent, bool timerLater)
    : QWidget(parent), m_container(container), m_count(new TextLabel), m_empty(new TextLabel),
      m_hint(new TextLabel), m_scroll(new QuietScrollArea), m_list(new QWidget),
      m_listLayout(new QVBoxLayout(m_list)), m_column(new QVBoxLayout(this)),
      m_renders(new RenderScheduler(this, [this] { refresh(); }))
{
    setObjectName(QStringLiteral("pinsRail"));
    setFixedWidth(kWidth);
    // The pins and the lists that lists() gathers share this callback. A list added to PinLists
    // needs its watch here too, or the rows would keep old texts until something else changed.
    const auto onChange = [this] { m_renders->request(); };
    container.watch(pinsProvider, this, onChange);
    container.watch(charactersProvider, this, onChange);
    container.watch(sheetNpcsProvider, this, onChange);
    container.watch(campaignsProvider, this, onChange);
    container.watch(npcsProvider, this, onChange);
    container.watch(campaignMembersProvider, this, onChange);
    container.watch(encountersProvider, this, onChange);
    container.watch(sessionsProvider, this, onChange);
    // A change of page moves the current mark and nothing else: the pins' texts, read from
    // the lists, stay as they are.
    container.watch(routerProvider, this, [this] { markCurrent(); });

    auto* title = new TextLabel(QStringLiteral("Pinned"), TextRole::TitleSmall);
    title->setTextFont(roleFont(TypeRole::Strong));
    m_count->setObjectName(QStringLiteral("pinsCount"));
    m_count->setTextFont(roleFont(TypeRole::Caption));
    m_count->setColorToken(&AppTokens::mutedForeground);
    auto* hide = new AppIconButton(IconId("panel-right-close"), QStringLiteral("Hide pinned sidebar"), 32);
    hide->setObjectName(QStringLiteral("pinsHide"));
    // Sets the shared collapsed state and leaves this widget's own visibility alone.
    connect(hide, &AppIconButton::clicked, this,
            [this] { m_container.read(pinsRailCollapsedProvider).set(true); });
    auto* header = new QWidget;
    header->setFixedHeight(kHeaderHeight);
    auto* headerRow = new QHBoxLayout(header);
    // The bottom margin of 1 keeps the header's contents off the line that paintEvent() draws at
    // kHeaderHeight - 1.
    headerRow->setContentsMargins(space::xl, 0, space::lg, 1);
    headerRow->setSpacing(0);
    headerRow->addWidget(title, 0, Qt::AlignVCenter);
    headerRow->addWidget(m_count, 1, Qt::AlignVCenter);
    headerRow->addWidget(hide, 0, Qt::AlignVCenter);

    m_empty->setObjectName(QStringLiteral("pinsEmpty"));
    m_empty->setText(QStringLiteral(
        "Pin a campaign, character, NPC, combat encounter, or session to keep it here for quick access."));
    m_empty->setTextRole(TextRole::BodySmall);
    m_empty->setColorToken(&AppTokens::mutedForeground);
    m_empty->setWordWrap(true);
    m_hint->setObjectName(QStringLiteral("pinsHint"));
    m_hint->setText(QStringLiteral("Drag the handle to reorder. Your order is saved."));
    m_hint->setTextFont(roleFont(TypeRole::Caption));
    m_hint->setColorToken(&AppTokens::mutedForeground);
    m_hint->setWordWrap(true);

    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(kRowGap);
    // Keyed by pin id, so a pin that changes place keeps its widget. makeRow() wires up the
    // callbacks alone; the texts and the current mark reach the row through update.
    m_rows = std::make_unique<KeyedRowList<ShownPin, PinRow>>(
        m_listLayout, KeyedRowList<ShownPin, PinRow>::Recipe{
                          .key = [](const ShownPin& shown) { return QString::number(shown.id); },
                          .make = [this](const ShownPin& shown, int) { return makeRow(shown.id); },
                          .update =
                              [](PinRow* row, const ShownPin& shown) {
                                  row->setView(shown.view);
                                  row->setActive(shown.active);
                              },
                          .leave = {},
                          .same = {},
                      });
    m_rows->setEmptyState(m_empty);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("pinsBody"));
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(space::md, space::mdLg, space::md, space::mdLg);
    bodyColumn->setSpacing(space::mdLg);
    bodyColumn->addWidget(m_empty);
    bodyColumn->addWidget(m_list);
    bodyColumn->addWidget(m_hint);
    // The body is stretched to the viewport's height, and this takes up the spare room so that a
    // short list stays at the top.
    bodyColumn->addStretch(1);
    m_scroll->setWidget(body);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    // QScrollArea::setWidget() turns this property on, so it must be switched off after that call;
    // otherwise the body would cover the sidebar colour painted by the rail.
    body->setAutoFillBackground(false);

    // The left margin of 1 leaves room for the border painted down the rail's left edge.
    m_column->setContentsMargins(1, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(header);
    m_column->addWidget(m_scroll, 1);
    m_column->addSpacing(1); // the timer's top border, painted
    if (!timerLater)
        addTimer();
    // Fills the rows within the constructor. It comes last because refresh() uses m_rows, the
    // labels and the list; the timer alone may still be missing, which refresh() checks for.
    m_renders->renderNow();
}

bool PinsRail::addTimer()
{
    if (m_timer != nullptr)
        return false;
    m_timer = new PinsTimerBlock(m_container);
    m_column->addWidget(m_timer);
    // A rail styled or shown already does neither for a child that comes later.
    if (testAttribute(Qt::WA_WState_Polished))
        m_timer->ensurePolished();
    if (isVisible())
        m_timer->show();
    // The line above the timer is painted by the rail, and only once m_timer is set, so the rail
    // itself needs a repaint.
    update();
    return true;
}

PinsRail::~PinsRail() = default;

// The values follow the member order of PinLists. Characters and sheet NPCs have the same type, so
// the compiler would not notice the two being swapped.
PinLists PinsRail::lists()
{
    return PinLists{
        listOf(m_container.read(charactersProvider)),      listOf(m_container.read(sheetNpcsProvider)),
        listOf(m_container.read(campaignsProvider)),       listOf(m_container.read(npcsProvider)),
        listOf(m_container.read(campaignMembersProvider)), listOf(m_container.read(encountersProvider)),
        listOf(m_container.read(sessionsProvider)),
    };
}

PinView PinsRail::view(const EntityPin& pin)
{
    return pinView(pin, lists());
}

QList<PinRow*> PinsRail::rows() const
{
    return m_rows->rows();
}

// The handlers hold the pin's id and not its position or a copy of the pin, because the row
// outlives reorders and updates. Opening takes the view the row has at that moment; unpinning
// looks the id up in m_pins and does nothing when it is gone.
PinRow* PinsRail::makeRow(std::int64_t id)
{
    auto* row = new PinRow({[this, id](QPoint p) { startDrag(id, p); }, [this](QPoint p) { moveDrag(p); },
                            [this](QPoint p) { drop(p); }});
    connect(row, &PinRow::opened, this, [this, row] { openPin(row->view()); });
    connect(row, &PinRow::unpinned, this, [this, id] {
        for (const EntityPin& p : m_pins)
            if (p.id == id)
                return unpin(p);
    });
    return row;
}

void PinsRail::refresh()
{
    ++m_refreshCount;
    if (m_drag.row)
        return; // the drop refreshes once the row is back in the list
    const auto& latest = m_container.read(pinsProvider).state().latest();
    // A copy, so that unpinning and dropping work on the same list the rows were made from,
    // whatever the stream delivers later.
    m_pins = latest ? *latest : std::vector<EntityPin>();
    const PinLists pinLists = lists();
    const QString path = m_container.read(routerProvider).location().path;

    m_shown.clear();
    m_shown.reserve(m_pins.size());
    // m_shown gets one entry per pin in the same order, which markCurrent() relies on when it
    // pairs the two by index.
    for (const EntityPin& pin : m_pins)
        m_shown.push_back({pin.id, pinView(pin, pinLists), isPinActive(pin, path)});
    m_rows->apply(m_shown);

    const int count = m_rows->size();
    m_count->setText(itemCount(count));
    m_list->setVisible(count > 0);
    // With a single pin there is nothing to reorder: 0 pins hide the list and the hint, 1 shows
    // the list alone, 2 show both.
    m_hint->setVisible(count > 1);
    if (m_timer != nullptr)
        m_timer->refresh();
}

void PinsRail::markCurrent()
{
    // A refresh on its way or a drag under way brings the marks up to date itself.
    if (m_renders->isPending() || m_drag.row)
        return;
    const QString path = m_container.read(routerProvider).location().path;
    bool changed = false;
    for (std::size_t i = 0; i < m_shown.size() && i < m_pins.size(); ++i) {
        const bool active = isPinActive(m_pins[i], path);
        // Compared before the next line overwrites the old mark. A move between two pages that are
        // not pinned leaves changed false, and the rows are not touched.
        changed = changed || active != m_shown[i].active;
        m_shown[i].active = active;
    }
    if (changed)
        m_rows->apply(m_shown);
}

void PinsRail::openPin(const PinView& view)
{
    // The argument may lead into a row that the write below causes to be updated, so the route is
    // taken from a copy.
    const PinView chosen = view;
    // A combat pin makes its encounter the active one before the page opens; if that write fails,
    // the page stays where it is.
    if (chosen.encounterUuid) {
        AppDatabase& db = m_container.read(databaseProvider).get();
        if (!runWrite(this, WriteFailure::snackBar(),
                      [&] { store::setActiveEncounter(db, *chosen.encounterUuid); }))
            return;
    }
    m_container.read(routerProvider).go(chosen.route);
}

// The store finds the pin by its entity, not by its row id. The row is not removed here, since the
// rows follow m_pins and that is replaced in refresh().
void PinsRail::unpin(const EntityPin& pin)
{
    AppDatabase& db = m_container.read(databaseProvider).get();
    runWrite(this, WriteFailure::snackBar(), [&] { store::unpin(db, pin.entityType, pin.entityId); });
}

void PinsRail::startDrag(std::int64_t id, QPoint global)
{
    PinRow* row = m_rows->rowFor(QString::number(id));
    // Ignores an id without a row, and a second press while a drag is under way, which would
    // otherwise overwrite the first drag's start.
    if (!row || m_drag.row)
        return;
    m_drag.from = m_rows->indexOf(row);
    m_drag.row = row;
    // Where in the row the press fell, so that the row does not jump to put its top at the
    // pointer. Gripped 12 below its top, with the pointer at 112 in the list, the row sits at 100.
    m_drag.grabOffset = row->mapFromGlobal(global).y();
    row->setDragged(true);
}

void PinsRail::moveDrag(QPoint global)
{
    if (!m_drag.row)
        return;
    const int y = m_list->mapFromGlobal(global).y() - m_drag.grabOffset;
    // Moves the widget by hand, past the layout, and keeps it inside the list: a row 40 high in a
    // list of 200 stays between 0 and 160. The inner max keeps the upper bound from falling below
    // 0, which std::clamp does not allow.
    m_drag.row->move(m_drag.row->x(), std::clamp(y, 0, std::max(0, m_list->height() - m_drag.row->height())));
}

// The gap under the pointer, counted with the dragged row still in place, from 0 to the number of
// rows. With rows 40 high and 4 apart the centres are at 19, 63 and 107; dragging the first row to
// 70 passes the second centre and gives 2, the gap before the third row.
int PinsRail::gapAt(QPoint global) const
{
    const int y = m_list->mapFromGlobal(global).y();
    int gap = 0;
    for (int i = 0; i < m_rows->size(); ++i) {
        // The dragged row is away from its slot and says nothing about the gaps. Skipping it also
        // means that the gap just after its old place never comes out, so staying put gives its
        // own index.
        if (m_rows->row(i) == m_drag.row)
            continue;
        const QRect slot = m_listLayout->itemAt(i)->geometry();
        if (y > slot.center().y())
            gap = i + 1;
    }
    // Above the dragged row's own slot the gaps count as they are.
    return gap;
}

void PinsRail::drop(QPoint global)
{
    if (!m_drag.row)
        return;
    const int from = m_drag.from;
    // Must be worked out before m_drag is cleared, because gapAt() needs to know which row to
    // skip.
    const int to = gapAt(global);
    m_drag.row->setDragged(false);
    // Cleared before refresh() below, which returns early while a row is being dragged.
    m_drag = {};
    // The row was moved behind the layout's back, so the layout has to place its items anew even
    // when the order stays the same.
    m_listLayout->invalidate();
    const std::vector<EntityPin> reordered = droppedPins(m_pins, from, to);
    // A press on the grip that put the row back where it was is no change to send.
    const bool moved = !std::equal(reordered.begin(), reordered.end(), m_pins.begin(), m_pins.end(),
                                   [](const EntityPin& a, const EntityPin& b) { return a.id == b.id; });
    if (moved) {
        AppDatabase& db = m_container.read(databaseProvider).get();
        runWrite(this, WriteFailure::snackBar(), [&] { store::reorderPins(db, reordered); });
    }
    // Runs whether or not anything was written or the write succeeded: it catches up with changes
    // held back during the drag and shows the order the pins list now has.
    refresh();
}

void PinsRail::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.fillRect(rect(), tokens.sidebar);
    painter.fillRect(QRect(0, 0, 1, height()), tokens.sidebarBorder);
    // The lines across start at x 1, beside the left border. This one lies on the header's last
    // pixel row, and the timer's on the pixel of spacing above the block.
    painter.fillRect(QRect(1, kHeaderHeight - 1, width() - 1, 1), tokens.sidebarBorder);
    if (m_timer != nullptr)
        painter.fillRect(QRect(1, m_timer->y() - 1, width() - 1, 1), tokens.sidebarBorder);
}

} // namespace rurevuru

#include "moc_pins_rail.cpp"
