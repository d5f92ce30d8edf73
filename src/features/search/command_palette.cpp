/*
 * Runs the search dialog from keystroke to navigation. A text change restarts the debounce timer;
 * when it fires, the settled text becomes the debounced query and refresh() lays the hits out in a
 * pool of reusable rows. Changed lists bump revision counters, which together with that query form
 * the key of the one cached result. The free functions at the end place the dialog and keep a
 * closed palette ready for a window: prepareCommandPalette() spreads the making over several event
 * loop turns, and showCommandPalette() reopens that palette or builds a new one.
 */
#include "features/search/command_palette.h"

#include "features/search/result_row.h"
#include "platform/timer_source.h"
#include "state/campaign_providers.h"
#include "state/catalog_providers.h"
#include "state/character_providers.h"
#include "state/router_state.h"
#include "state/social_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/app_theme.h"
#include "theme/box_shadow_painter.h"
#include "theme/button_style.h"
#include "theme/icon_view.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/overlay_host.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace rurevuru {

namespace {

constexpr int kSideMargin = 24;
constexpr int kEndMargin = 48;
constexpr qreal kRadius = 10;
constexpr int kHeaderHeight = 56;

// The values index m_revisions, whose size of 5 has to grow along with this list.
enum List { Characters, Campaigns, Npcs, Catalog, Contacts };

// The watches and the reads all pass this same query, so that they refer to the same catalog list.
const CatalogQuery kEveryEntry{std::nullopt, QString()};

// Gives a view that borrows the vector and copies nothing, so it has to be used before the list
// can change. A list without a value yet reads as empty.
template <typename T> std::span<const T> listOf(const StreamValue<std::vector<T>>& value)
{
    const std::optional<std::vector<T>>& latest = value.state().latest();
    return latest ? std::span<const T>(*latest) : std::span<const T>();
}

} // namespace

CommandPalette::CommandPalette(StateContainer& container, TimerSource& timers, QWidget* parent)
    : QWidget(parent), m_container(container), m_debounce(timers.oneShot()), m_field(new QLineEdit),
      m_empty(new TextLabel), m_scroll(new QScrollArea), m_rowsLayout(nullptr)
{
    setObjectName(QStringLiteral("commandPalette"));
    setFocusPolicy(Qt::StrongFocus);

    container.watch(charactersProvider, this, [this] { listsChanged(Characters); });
    container.watch(campaignsProvider, this, [this] { listsChanged(Campaigns); });
    container.watch(npcsProvider, this, [this] { listsChanged(Npcs); });
    container.watch(catalogProvider(kEveryEntry), this, [this] { listsChanged(Catalog); });
    container.watch(contactsProvider, this, [this] { listsChanged(Contacts); });

    auto* icon = new IconView(IconId("search"), 18, &AppTokens::mutedForeground);
    m_field->setObjectName(QStringLiteral("paletteField"));
    m_field->setProperty("variant", QStringLiteral("bare"));
    m_field->setPlaceholderText(QStringLiteral("Search characters, campaigns, catalogs\u2026"));
    // The filter sees the arrows and Return before the line edit does, so the results are steered
    // while the focus stays in the field.
    m_field->installEventFilter(this);
    auto* esc = new QPushButton(QStringLiteral("Esc"));
    esc->setObjectName(QStringLiteral("paletteEsc"));
    esc->setIcon(Icons::icon(IconId(IconName::close), 14, tokensFor(this).mutedForeground));
    setButtonVariant(esc, ButtonVariant::Text);
    setButtonSize(esc, ButtonSize::Small);
    connect(esc, &QPushButton::clicked, this, &CommandPalette::closeRequested);

    auto* header = new QWidget;
    header->setFixedHeight(kHeaderHeight);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(space::xl, 0, space::mdLg, 0);
    headerRow->setSpacing(space::mdLg);
    headerRow->addWidget(icon);
    headerRow->addWidget(m_field, 1);
    headerRow->addWidget(esc);

    m_empty->setObjectName(QStringLiteral("paletteEmpty"));
    m_empty->setTextRole(TextRole::BodyMedium);
    m_empty->setColorToken(&AppTokens::mutedForeground);
    m_empty->setWordWrap(true);
    m_empty->setAlignment(Qt::AlignCenter);
    // The message takes the whole results area, so the header stays at the top.
    QSizePolicy fill = m_empty->sizePolicy();
    fill.setVerticalPolicy(QSizePolicy::Expanding);
    m_empty->setSizePolicy(fill);

    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("paletteResults"));
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(space::md, space::md, space::md, space::md);
    m_rowsLayout->setSpacing(space::xxs);
    // The stretch stays last and keeps the rows packed at the top; refresh() inserts each new row
    // before it.
    m_rowsLayout->addStretch(1);
    m_scroll->setWidget(rows);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which turns the fill on. With it off, the background drawn in
    // paintEvent() shows through.
    rows->setAutoFillBackground(false);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addSpacing(1); // the divider, painted
    column->addWidget(m_empty, 1);
    column->addWidget(m_scroll, 1);

    connect(m_field, &QLineEdit::textChanged, this, &CommandPalette::onQueryChanged);
    // Focus given to the palette itself lands in the field.
    setFocusProxy(m_field);
    scheduleWarmUp();
    // The debounced query is still empty here, so this first pass shows the default pages.
    refresh();
}

// Defined here because the header only forward-declares ControllerTimer, and the unique_ptr needs
// the complete type to delete it.
CommandPalette::~CommandPalette() = default;

// The views borrow from the container, so they are built afresh for each computation and not
// stored. Their order has to match the members of PaletteLists.
PaletteLists CommandPalette::lists()
{
    return PaletteLists{
        listOf(m_container.read(charactersProvider)), listOf(m_container.read(campaignsProvider)),
        listOf(m_container.read(npcsProvider)),       listOf(m_container.read(catalogProvider(kEveryEntry))),
        listOf(m_container.read(contactsProvider)),
    };
}

// Comparing the query and five counters replaces any comparison of the lists, so refresh(),
// showSelection() and onKey() can all call this freely. The reference points at m_hits, whose
// contents are replaced by the next computation.
const std::vector<Hit>& CommandPalette::hits()
{
    CacheKey key{m_debouncedQuery, m_revisions};
    if (m_cachedFor && *m_cachedFor == key)
        return m_hits;
    // The deep search takes its texts through the cache, so it profits from the documents that the
    // warm-up has already parsed.
    m_hits = rurevuru::hits(m_debouncedQuery, lists(),
                            [this](const CatalogEntry& entry) { return m_catalogTexts.dataText(entry); });
    m_cachedFor = std::move(key);
    ++m_computeCount;
    return m_hits;
}

void CommandPalette::listsChanged(int list)
{
    // The counter has to move before refresh(), or hits() would find its old key and return
    // results for the previous list.
    ++m_revisions[std::size_t(list)];
    if (list == Catalog) {
        const auto& latest = m_container.read(catalogProvider(kEveryEntry)).state().latest();
        // While the catalog has no value the cached texts are kept, so they still serve when it
        // comes back.
        if (latest)
            m_catalogTexts.retainOnly(*latest);
        scheduleWarmUp();
    }
    refresh();
}

// A new request moves the cursor back to the first entry but leaves at most one timer pending. A
// pass under way thus starts over in its next slice; entries already cached cost only a lookup and
// a comparison.
void CommandPalette::scheduleWarmUp()
{
    m_warmNext = 0;
    if (m_warmScheduled)
        return;
    m_warmScheduled = true;
    QTimer::singleShot(0, this, &CommandPalette::warmUpSlice);
}

// Handles up to 200 entries a turn and queues itself while some are left: 450 entries take three
// turns, ending at 200, 400 and 450. The catalog is read again in each turn, since it may have
// been replaced in between. Without a catalog the pass ends, and listsChanged() starts another
// when one arrives.
void CommandPalette::warmUpSlice()
{
    constexpr std::size_t kSlice = 200;
    m_warmScheduled = false;
    const auto& latest = m_container.read(catalogProvider(kEveryEntry)).state().latest();
    if (!latest)
        return;
    const std::size_t end = std::min(latest->size(), m_warmNext + kSlice);
    for (; m_warmNext < end; ++m_warmNext)
        m_catalogTexts.dataText((*latest)[m_warmNext]);
    if (m_warmNext < latest->size()) {
        m_warmScheduled = true;
        QTimer::singleShot(0, this, &CommandPalette::warmUpSlice);
    }
}

// Two queries are kept: m_query follows the field at once, while hits() uses m_debouncedQuery,
// which only the timer moves forward.
void CommandPalette::onQueryChanged(const QString& text)
{
    m_query = text;
    m_selected = 0;
    QPointer<CommandPalette> self(this);
    m_debounce->start(std::chrono::milliseconds(kDebounceMs), [self, text] {
        // A palette closed in the meantime may be kept for the next opening, so a late timer must
        // not fill it with the old query.
        if (!self || !self->isVisible())
            return;
        self->m_debouncedQuery = text;
        self->refresh();
    });
    // The hits are still those of the last settled query; this pass moves the highlight to the
    // first row and updates the message for an empty result.
    refresh();
}

// Rows are added when the results outgrow the pool and hidden when they shrink, but not deleted.
// After 28 hits followed by 3, rows 3 to 27 stay hidden until they are needed again.
void CommandPalette::refresh()
{
    const std::vector<Hit>& list = hits();
    if (list.empty()) {
        // The message quotes the live text, so it follows the typing without waiting for the
        // timer.
        m_empty->setText(emptyMessage(m_query));
        m_scroll->hide();
        m_empty->show();
        return;
    }
    m_empty->hide();
    m_scroll->show();
    while (m_rows.size() < list.size()) {
        const int index = int(m_rows.size());
        auto* row = new ResultRow;
        // The row is asked for its hit at the time of the click, because a pooled row shows
        // different hits over time. Its index can be captured, as its position does not change.
        connect(row, &ResultRow::tapped, this, [this, row] { open(row->hit()); });
        connect(row, &ResultRow::hovered, this, [this, index] { select(index); });
        m_rowsLayout->insertWidget(index, row);
        m_rows.push_back(row);
    }
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (i < list.size()) {
            m_rows[i]->setHit(list[i]);
            m_rows[i]->show();
        } else {
            m_rows[i]->hide();
        }
    }
    showSelection();
}

// The highlight is clamped to the list while m_selected keeps its value: with 9 selected and 4
// hits left, row 3 is marked. The inner max() keeps the upper bound at 0 for an empty list, since
// clamp() needs bounds in order.
void CommandPalette::showSelection()
{
    const int count = int(hits().size());
    const int shown = std::clamp(m_selected, 0, std::max(0, count - 1));
    for (int i = 0; i < int(m_rows.size()); ++i)
        m_rows[std::size_t(i)]->setSelected(i < count && i == shown);
}

void CommandPalette::select(int index)
{
    // Hovering the row already selected then restyles nothing.
    if (index == m_selected)
        return;
    m_selected = index;
    showSelection();
}

void CommandPalette::open(const Hit& hit)
{
    // Copied first, because the hit may live in m_hits or in a row, and closing the palette can
    // lead to both being refilled.
    const QString route = hit.route;
    // Stopped so that text typed just before the choice does not start another search.
    m_debounce->stop();
    emit closeRequested();
    m_container.read(routerProvider).go(route);
}

// Repeats of a held key are not handled here and go on to the field, so one press moves the
// selection by one row.
bool CommandPalette::onKey(const QKeyEvent& event)
{
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat())
        return false;
    const int count = int(hits().size());
    switch (event.key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (count > 0) {
            // Up adds count - 1 instead of subtracting 1, which keeps the remainder from going
            // negative. With 6 hits, Up from 0 gives (0 + 5) % 6 = 5, and Down from 5 gives 0.
            const int step = event.key() == Qt::Key_Down ? 1 : count - 1;
            select((m_selected + step) % count);
            // refresh() has already made at least count rows. The 8 leaves a small vertical margin
            // around the row scrolled to.
            m_scroll->ensureWidgetVisible(m_rows[std::size_t(std::clamp(m_selected, 0, count - 1))], 0, 8);
        }
        // Taken even without results, so that the arrows do not reach the field.
        return true;
    case Qt::Key_Return:
        if (count == 0)
            return false;
        // Clamped just as in showSelection(), so that Return opens the row that is highlighted
        // after the list has shrunk.
        open(hits()[std::size_t(std::clamp(m_selected, 0, count - 1))]);
        return true;
    default:
        return false;
    }
}

void CommandPalette::reset()
{
    // Comes first, so that a pending query cannot fill the palette again once it is emptied.
    m_debounce->stop();
    if (!m_field->text().isEmpty()) {
        // With its signals on, the field would run onQueryChanged(), which starts the timer anew
        // and refreshes before the state below is cleared.
        const QSignalBlocker quiet(m_field);
        // setText, unlike clear, forgets the undo history too, as a new field has none.
        m_field->setText(QString());
    }
    // A palette already emptied after its last closing returns here, so the reset at its next
    // opening costs next to nothing.
    if (m_query.isEmpty() && m_debouncedQuery.isEmpty() && m_selected == 0)
        return;
    m_query.clear();
    // Cleared directly rather than through the timer, so the default pages are back at once.
    m_debouncedQuery.clear();
    m_selected = 0;
    refresh();
    m_scroll->verticalScrollBar()->setValue(0);
}

// An empty query yields the default pages, so the first message can show only briefly: after a
// field without results is emptied and before the timer fires.
QString CommandPalette::emptyMessage(const QString& query)
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Type to search characters, campaigns, contacts, NPCs, and catalogs\u2026");
    return QStringLiteral("No results for \u201C") + trimmed + QStringLiteral("\u201D.");
}

bool CommandPalette::eventFilter(QObject* watched, QEvent* event)
{
    // What onKey() does not handle returns false and goes on to the field as ordinary typing.
    if (watched == m_field && event->type() == QEvent::KeyPress)
        return onKey(static_cast<const QKeyEvent&>(*event));
    // The field is hidden along with the palette, so this stops the timer however the palette was
    // closed.
    if (watched == m_field && event->type() == QEvent::Hide)
        m_debounce->stop();
    return QWidget::eventFilter(watched, event);
}

void CommandPalette::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedBox(painter, QRectF(rect()), kRadius, tokens.popover, tokens.border);
    // Fills the one pixel the layout leaves below the header, at y = 56, and stops a pixel short
    // of either side to spare the border.
    painter.fillRect(QRect(1, kHeaderHeight, width() - 2, 1), tokens.border);
}

namespace {

// The colours are those of the context's theme at the time of the call; showCommandPalette()
// compares them with a kept layer's to notice a change of theme.
OverlayOptions paletteOptions(QWidget* context)
{
    const AppTokens& tokens = tokensFor(context);
    OverlayOptions options;
    options.scrim = tokens.scrim;
    options.radius = kRadius;
    options.elevation = 8;
    options.shadowColor = withOpacity(tokens.foreground, 0.12);
    // Typing filters the palette's own list; what a row opens changes the window as it closes.
    options.quietBeneath = true;
    // Centres the dialog and shrinks it to keep the margins. A 1200 x 700 window gives 576 x 512
    // at (312, 94); a 400 x 300 one gives 352 x 204 at (24, 48). The max() calls keep a tiny
    // window from producing a negative size.
    options.place = [](const QSize& window) {
        const int width = std::max(0, std::min(CommandPalette::kWidth, window.width() - 2 * kSideMargin));
        const int height = std::max(0, std::min(CommandPalette::kHeight, window.height() - 2 * kEndMargin));
        return QRect((window.width() - width) / 2, (window.height() - height) / 2, width, height);
    };
    return options;
}

// The palette's layer made ahead for the host's window, closed, if there is one.
OverlayLayer* keptPalette(OverlayHost* host)
{
    // A palette in use is not closing and is passed over, and the cast leaves out kept layers that
    // hold some other panel.
    for (auto* layer : host->window()->findChildren<OverlayLayer*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (layer->options().keep && layer->isClosing() && qobject_cast<CommandPalette*>(layer->panel()))
            return layer;
    }
    return nullptr;
}

// The layer is the context object of the connection, so the connection ends with it.
void closeOnRequest(CommandPalette* palette, OverlayLayer* layer)
{
    QPointer<OverlayLayer> guardLayer(layer);
    QObject::connect(palette, &CommandPalette::closeRequested, layer, [guardLayer] {
        if (guardLayer)
            guardLayer->close();
    });
}

// Draws the palette made ahead out of sight, a band a turn from `top` down: drawn whole in one
// turn, the fresh memory of its picture alone took a few milliseconds beside its drawing.
void drawPaletteAhead(CommandPalette* palette, int top)
{
    constexpr int kBands = 4;
    // Ends the chain once the palette is on screen, where it paints itself, or once the last band
    // is done.
    if (palette->isVisible() || top >= palette->height())
        return;
    // Rounded up so that four bands suffice: a height of 510 gives bands of 128, starting at 0,
    // 128, 256 and 384. Rounded down, 127 would leave two rows for a fifth.
    const int band = (palette->height() + kBands - 1) / kBands;
    QPixmap scratch(palette->width(), band);
    palette->render(&scratch, QPoint(), QRegion(0, top, palette->width(), band));
    QTimer::singleShot(0, palette, [palette, next = top + band] { drawPaletteAhead(palette, next); });
}

// Puts the palette made ahead into a layer of its own, closed, and readies its first opening.
void layPaletteAhead(OverlayHost* host, QWidget* context, CommandPalette* palette)
{
    OverlayOptions options = paletteOptions(context);
    // Set before prepare(), since keptPalette() recognizes the layer by this option.
    options.keep = true;
    OverlayLayer* layer = host->prepare(palette, options);
    closeOnRequest(palette, layer);
    // It goes with what it was made for (a shell signed out of); the window stays.
    QObject::connect(context, &QObject::destroyed, layer, &QObject::deleteLater);
    // Styled in a turn of its own, then laid out and drawn once out of sight where it opens,
    // so that its texts are shaped and kept: an opening then only paints.
    QTimer::singleShot(0, layer, [layer, palette, host, place = options.place] {
        layer->ensurePolished();
        QTimer::singleShot(0, palette, [palette, host, place] {
            // The user may have opened the palette since the last turn; its geometry then belongs
            // to the open layer.
            if (palette->isVisible())
                return;
            palette->setGeometry(place(host->window()->size()));
            drawPaletteAhead(palette, 0);
        });
    });
    // Emptied in the turn after it closes, out of sight, so that the next opening only shows it.
    QObject::connect(layer, &OverlayLayer::finished, palette,
                     [palette] { QTimer::singleShot(0, palette, [palette] { palette->reset(); }); });
}

} // namespace

void prepareCommandPalette(StateContainer& container, QWidget* context)
{
    OverlayHost* host = OverlayHost::of(context);
    const QString aheadName = QStringLiteral("paletteAhead");
    // The named child of the host marks a preparation whose first turn is still to come, which
    // keptPalette() cannot see yet.
    if (host == nullptr || keptPalette(host) != nullptr ||
        host->findChild<QObject*>(aheadName, Qt::FindDirectChildrenOnly) != nullptr)
        return;
    // Watched here, the lists are read now, and the palette that watches them next is made
    // in a turn of its own.
    auto* ahead = new QObject(host);
    ahead->setObjectName(aheadName);
    container.watch(charactersProvider, ahead, [] {});
    container.watch(campaignsProvider, ahead, [] {});
    container.watch(npcsProvider, ahead, [] {});
    container.watch(catalogProvider(kEveryEntry), ahead, [] {});
    container.watch(contactsProvider, ahead, [] {});
    // The timer is tied to ahead, a child of the host, so the plain host pointer is valid whenever
    // this runs. The context has no such tie and is held by a QPointer.
    QTimer::singleShot(0, ahead, [&container, host, ahead, context = QPointer<QWidget>(context)] {
        // Deleted later, not at once: its watches then last through this turn, until the palette
        // made below has set up its own.
        ahead->deleteLater();
        if (!context || keptPalette(host) != nullptr)
            return;
        // Made in one turn and put into its layer in the next: together they took more than
        // a frame. Until then it is owned here, and goes with the step if the host goes first.
        auto made = std::make_shared<std::unique_ptr<CommandPalette>>(
            std::make_unique<CommandPalette>(container, host->timers()));
        QTimer::singleShot(0, host, [host, context, made] {
            // Checked again, as another palette may have been laid in between. The one made here
            // is then destroyed with its owner.
            if (!context || keptPalette(host) != nullptr)
                return;
            // release() ends the ownership held by this step as the palette passes to its layer.
            layPaletteAhead(host, context, made->release());
        });
    });
}


// Uses the kept palette if its colours still match and otherwise builds one, after which both take
// the same path for the callback and the focus.
OverlayLayer* showCommandPalette(StateContainer& container, QWidget* context, std::function<void()> onClosed)
{
    OverlayHost* host = OverlayHost::of(context);
    OverlayLayer* layer = keptPalette(host);
    const OverlayOptions options = paletteOptions(context);
    if (layer != nullptr &&
        (layer->options().scrim != options.scrim || layer->options().shadowColor != options.shadowColor)) {
        // Made in another theme: this opening makes its own, as without one made ahead.
        layer->deleteLater();
        layer = nullptr;
    }
    CommandPalette* palette = nullptr;
    if (layer != nullptr) {
        // keptPalette() has already checked the type of the panel.
        palette = static_cast<CommandPalette*>(layer->panel());
        // Needed when the palette is opened again before the turn that empties it after closing
        // has run.
        palette->reset();
        host->reopen(layer);
    } else {
        palette = new CommandPalette(container, host->timers());
        layer = host->open(palette, options);
        closeOnRequest(palette, layer);
    }
    QPointer<QWidget> guard(context);
    // A kept layer finishes once per opening. Without the single-shot connection, the callbacks of
    // earlier openings would run again at each later closing.
    QObject::connect(
        layer, &OverlayLayer::finished, layer,
        [guard, onClosed = std::move(onClosed)](bool) {
            if (guard && onClosed)
                onClosed();
        },
        Qt::SingleShotConnection);
    // Comes last, once the palette is in an open layer, so that typing can begin right away.
    palette->field()->setFocus(Qt::PopupFocusReason);
    return layer;
}

} // namespace rurevuru

#include "moc_command_palette.cpp"
