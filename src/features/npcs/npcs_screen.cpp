/*
 * Runs the NPC register: a table of full sheets and a table of lite cards, each with its row
 * buttons and an empty state. The constructor builds the widgets and then follows the cards,
 * sheets, pins and campaigns, and a change in these asks for a render. A render brings the
 * summaries up to date, waits if they are not ready, patches the two models and picks between
 * table and empty state. Records and summaries are matched by position, so both must come from the
 * same list. Clicks write to the database or lead to another page; they leave the models alone.
 */
#include "features/npcs/npcs_screen.h"

#include "data/documents/lite_npc.h"
#include "data/store/characters.h"
#include "data/store/npcs.h"
#include "data/store/pins.h"
#include "features/characters/character_creator_dialog.h"
#include "features/npcs/lite_npc_dialog.h"
#include "router/location.h"
#include "state/campaign_providers.h"
#include "state/character_providers.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "ui/async_state_view.h"
#include "ui/list_row_view.h"
#include "ui/list_table_header.h"
#include "ui/rows_in_steps.h"
#include "ui/write_failure.h"
#include "widgets/admin_empty.h"
#include "widgets/app_button.h"
#include "widgets/page_header.h"
#include "widgets/page_helpers.h"
#include "widgets/page_scroll_bar.h"
#include "widgets/section_card.h"
#include "widgets/tab_chain.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace rurevuru {

namespace {

// These two texts are written with a pin by togglePin and compared in renderData. If one changed,
// pins stored under the old text would no longer mark their rows.
const QString kSheetPinType = QStringLiteral("character");
const QString kLitePinType = QStringLiteral("npc");

// Gives the latest delivered list, or an empty one while nothing is followed or nothing has come
// in. Callers can therefore loop over the result without asking whether the list has loaded.
template <typename T> const std::vector<T>& listOr(const WatchMember<StreamValue<std::vector<T>>>& value)
{
    // The function returns a reference, so the empty case needs a list that outlives the call.
    static const std::vector<T> empty;
    if (!value || !value->state().latest())
        return empty;
    return *value->state().latest();
}

// Gives a pointer into the list, or null when the identifier is not there. Where an identifier is
// repeated the first item wins, as in firstOfEach, so a click acts on the record whose row is
// shown.
template <typename T> const T* byUuid(const std::vector<T>& list, const QString& uuid)
{
    auto it = std::find_if(list.begin(), list.end(), [&](const T& item) { return item.uuid == uuid; });
    return it == list.end() ? nullptr : &*it;
}

QPushButton* smallButton(const QString& text, ButtonVariant variant, const QString& name)
{
    QPushButton* button = appButton(text, {.variant = variant, .size = ButtonSize::Small});
    button->setObjectName(name);
    return button;
}

// The rows of a list, a repeated identifier keeping its first row (as the row lists do).
template <typename T> std::vector<const T*> firstOfEach(const std::vector<T>& list)
{
    // These are pointers into `list`, not copies, so they hold only as long as the list is there
    // and unchanged.
    std::vector<const T*> shown;
    shown.reserve(list.size());
    QSet<QString> seen;
    seen.reserve(qsizetype(list.size()));
    for (const T& item : list) {
        // One hash per row: the set grows only for an identifier it did not hold.
        const qsizetype before = seen.size();
        seen.insert(item.uuid);
        // For the identifiers a, b, a the size goes from 0 to 1, from 1 to 2 and then stays at 2,
        // so the third item is left out.
        if (seen.size() != before)
            shown.push_back(&item);
    }
    return shown;
}

// The Campaign cell: the name of the campaign the card names, or an em dash.
QString campaignText(const LiteNpcSummary& summary, const QHash<QString, QString>& campaigns)
{
    // A key that no listed campaign has finds an empty name, and so shows the dash just as a card
    // without a key does.
    return dash(summary.campaignKey.isEmpty() ? QString() : campaigns.value(summary.campaignKey));
}

} // namespace

NpcsScreen::NpcsScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent),
      m_sheetModel({.key = [](const SheetNpcTableRow& row) { return row.uuid; },
                    .same = {},
                    .data = [](const SheetNpcTableRow& row, int role) -> QVariant {
                        if (role == Qt::DisplayRole)
                            return row.name;
                        // The rows are painted and have no labels of their own, so the text for
                        // assistive tools comes from the model, as in "Mira, Elf, Fighter, level
                        // 3".
                        if (role == Qt::AccessibleTextRole)
                            return QStringList{row.name, row.race, row.classes,
                                               QStringLiteral("level ") + row.level}
                                .join(QStringLiteral(", "));
                        return {};
                    }}),
      m_liteModel({.key = [](const LiteNpcTableRow& row) { return row.uuid; },
                   .same = {},
                   .data = [](const LiteNpcTableRow& row, int role) -> QVariant {
                       if (role == Qt::DisplayRole)
                           return row.name;
                       // The words "AC / HP" go before the numbers, which would say little when
                       // read out alone.
                       if (role == Qt::AccessibleTextRole)
                           return QStringList{row.name, row.type, row.role,
                                              QStringLiteral("AC / HP ") + row.acHp}
                               .join(QStringLiteral(", "));
                       return {};
                   }})
{
    setObjectName(QStringLiteral("NpcsScreen"));
    // Made, styled and laid out in the click's turn, the register took more than a frame.
    openInSteps();
    // Built from the page down, each part a child of its place from the start: a part put
    // together apart and then moved in is re-styled widget by widget at every level it moves.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("npcsScroll"));
    usePageScrollBars(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    m_view = new AsyncStateView(scroll, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // The body's face turns up while it is still empty: a face shown styles and lays out all
    // it holds, which, turned up on the first render of a register made ahead of its visit,
    // put the whole page's styling in the click's turn. A first render that finds the lists
    // still loading turns the spinner up before anything shows.
    m_view->showBody();
    buildBody(scroll);

    StateContainer& state = this->container();
    // The lists are followed only after buildBody, because a render uses the tables, delegates and
    // row steps made there.
    m_npcs.follow(state, npcsProvider, this, [this] { requestRender(); });
    m_sheets.follow(state, sheetNpcsProvider, this, [this] { requestRender(); });
    m_pins.follow(state, pinsProvider, this, [this] { requestRender(); });
    m_campaigns.follow(state, campaignsProvider, this, [this] { requestRender(); });
    // Each signals when rows summarised on workers are in.
    m_sheetSummaries = &state.watch(sheetNpcSummariesProvider, this, [this] { requestRender(); });
    m_liteSummaries = &state.watch(liteNpcSummariesProvider, this, [this] { requestRender(); });
    // These calls use the stores and the lists set just above, so they have to come after them.
    m_sheetSummaries->keepWhile(*m_sheets);
    m_liteSummaries->keepWhile(*m_npcs);
    renderWhenShown();
}

NpcsScreen::~NpcsScreen() = default;

bool NpcsScreen::fillingRows() const
{
    return m_steps->filling();
}

// Brings the summaries of both lists up to date without needing a page. It passes the same
// firstOfEach that render uses, so the rows prepared here are the ones a page then asks for, in
// the same order.
bool NpcsScreen::prepareSummaries(StateContainer& container)
{
    // Both results are taken before they are combined. Joined in one && expression, a first list
    // that is not ready would keep the second from being started.
    const bool sheets =
        prepareHeldSummaries(container, sheetNpcsProvider, sheetNpcSummariesProvider, firstOfEach<Character>);
    const bool lite =
        prepareHeldSummaries(container, npcsProvider, liteNpcSummariesProvider, firstOfEach<Npc>);
    return sheets && lite;
}

Json NpcsScreen::liteData(const Npc& npc)
{
    return liteNpc::decode(npc.dataJson);
}

void NpcsScreen::buildBody(QScrollArea* scroll)
{
    auto* actions = new QWidget;
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(space::md);
    QPushButton* lite = appButton(QStringLiteral("Lite NPC"), {.icon = IconId("user-plus")});
    lite->setObjectName(QStringLiteral("liteNpcButton"));
    QPushButton* sheet = appButton(QStringLiteral("Full NPC sheet"),
                                   {.variant = ButtonVariant::Filled, .icon = IconId("file-plus")});
    sheet->setObjectName(QStringLiteral("fullNpcButton"));
    // The buttons in the two cards and in the empty states lead to these same two slots.
    connect(lite, &QPushButton::clicked, this, &NpcsScreen::createLite);
    connect(sheet, &QPushButton::clicked, this, &NpcsScreen::createSheet);
    actionRow->addWidget(lite);
    actionRow->addWidget(sheet);

    // Handed to the scroll area while empty, so that filling it moves nothing.
    auto* content = new QWidget;
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* header = new PageHeader(
        QStringLiteral(
            "Full sheets for important NPCs, plus quick lite sheets when you only need the basics."),
        actions, content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    column->setSpacing(0);
    column->addWidget(header);
    column->addSpacing(space::xxl);
    column->addWidget(buildSheetCard(content));
    column->addSpacing(space::xl);
    column->addWidget(buildLiteCard(content));
    // Takes up the height left over, so that short tables stay at the top of the page.
    column->addStretch(1);
    // The steps follow the delegates, which the two card builders above have just made, so this
    // has to come last. They are given two callbacks: one renders the page again, the other only
    // turns up the tables or their empty states.
    m_steps = new RowsInSteps(
        this, [this] { render(); }, [this] { showTables(); });
    m_steps->follow(m_sheetDelegate);
    m_steps->follow(m_liteDelegate);
}

QWidget* NpcsScreen::buildSheetCard(QWidget* parent)
{
    QPushButton* add = smallButton(QStringLiteral("New full sheet"), ButtonVariant::Outlined,
                                   QStringLiteral("newFullSheetButton"));
    connect(add, &QPushButton::clicked, this, &NpcsScreen::createSheet);
    auto* body = new QWidget;
    auto* card = new SectionCard(
        QStringLiteral("Full NPC sheets"),
        QStringLiteral("Same sheet experience as player characters — abilities, gear, spells, and more."),
        body, add, parent);
    card->setObjectName(QStringLiteral("npcSheetsCard"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Only the table is placed here. Its empty state joins the same body layout later, when
    // madeSheetEmpty is first called.
    m_sheetTable = new QWidget(body);
    m_sheetTable->setObjectName(QStringLiteral("npcSheetsTable"));
    // The delegate and the list are given the same model, so an index means the same row to both.
    m_sheetDelegate = new SheetNpcsDelegate(m_sheetModel);
    m_sheetList = addTable(m_sheetTable, m_sheetDelegate, &m_sheetModel);
    m_sheetList->setObjectName(QStringLiteral("npcSheetsList"));
    // A click arrives as an identifier and an NpcRowButton, not as a row position, which a change
    // of the model could have shifted in the meantime.
    connect(m_sheetDelegate, &TableRowDelegate::buttonClicked, this, &NpcsScreen::sheetButtonClicked);
    column->addWidget(m_sheetTable);
    // Kept as the place from which Tab goes on to the empty state when the table has no stop of
    // its own.
    m_sheetAdd = add;
    return card;
}

// Built along the same lines as buildSheetCard, with the lite model and delegate; its empty state
// likewise waits for madeLiteEmpty.
QWidget* NpcsScreen::buildLiteCard(QWidget* parent)
{
    QPushButton* add = smallButton(QStringLiteral("New lite NPC"), ButtonVariant::Outlined,
                                   QStringLiteral("newLiteNpcButton"));
    connect(add, &QPushButton::clicked, this, &NpcsScreen::createLite);
    auto* body = new QWidget;
    auto* card = new SectionCard(QStringLiteral("Lite NPCs"),
                                 QStringLiteral("Quick combat cards for extras and one-off encounters."),
                                 body, add, parent);
    card->setObjectName(QStringLiteral("liteNpcsCard"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_liteTable = new QWidget(body);
    m_liteTable->setObjectName(QStringLiteral("liteNpcsTable"));
    m_liteDelegate = new LiteNpcsDelegate(m_liteModel);
    m_liteList = addTable(m_liteTable, m_liteDelegate, &m_liteModel);
    m_liteList->setObjectName(QStringLiteral("liteNpcsList"));
    connect(m_liteDelegate, &TableRowDelegate::buttonClicked, this, &NpcsScreen::liteButtonClicked);
    column->addWidget(m_liteTable);
    m_liteAdd = add;
    return card;
}

// Makes the empty state on the first call and gives back the same one afterwards, so a table that
// has had rows from the start costs nothing for it. It is hidden when made, and the caller shows
// it. buildSheetCard must have run before, since the parent widget and the button to continue Tab
// from come from there.
AdminEmpty* NpcsScreen::madeSheetEmpty()
{
    if (m_sheetEmpty != nullptr)
        return m_sheetEmpty;
    QPushButton* create = appButton(QStringLiteral("Create full NPC"),
                                    {.variant = ButtonVariant::Filled, .icon = IconId("plus")});
    create->setObjectName(QStringLiteral("createFullNpcButton"));
    connect(create, &QPushButton::clicked, this, &NpcsScreen::createSheet);
    m_sheetEmpty = new AdminEmpty(
        IconId("drama"), QStringLiteral("No full NPC sheets yet"),
        QStringLiteral("Create a full sheet for villains, allies, and important cast members."), create,
        m_sheetTable->parentWidget());
    m_sheetEmpty->setObjectName(QStringLiteral("npcSheetsEmpty"));
    placeEmpty(m_sheetEmpty, m_sheetTable, m_sheetAdd);
    return m_sheetEmpty;
}

// The lite counterpart of madeSheetEmpty, with the same rules: made once, hidden at first, and
// dependent on what buildLiteCard has set. It has neither icon nor title, just a sentence and a
// small button.
AdminEmpty* NpcsScreen::madeLiteEmpty()
{
    if (m_liteEmpty != nullptr)
        return m_liteEmpty;
    QPushButton* create = smallButton(QStringLiteral("Create lite NPC"), ButtonVariant::Outlined,
                                      QStringLiteral("createLiteNpcButton"));
    connect(create, &QPushButton::clicked, this, &NpcsScreen::createLite);
    m_liteEmpty = new AdminEmpty({}, QString(), QStringLiteral("No lite NPCs yet."), create,
                                 m_liteTable->parentWidget());
    m_liteEmpty->setObjectName(QStringLiteral("liteNpcsEmpty"));
    placeEmpty(m_liteEmpty, m_liteTable, m_liteAdd);
    return m_liteEmpty;
}

void NpcsScreen::placeEmpty(AdminEmpty* empty, QWidget* table, QWidget* before)
{
    // Hidden before it joins the layout, so that it does not appear until showTables has decided
    // for it.
    empty->hide();
    table->parentWidget()->layout()->addWidget(empty);
    // Tab goes from the last stop inside the table to the empty state. A table without stops gives
    // nothing to continue from, and the card's own button in `before` is used instead.
    const std::vector<QWidget*> tableStops = tabStopsWithin(table);
    chainTabStops(tableStops.empty() ? before : tableStops.back(), empty);
}

void NpcsScreen::render()
{
    if (!m_npcs)
        return;
    const AsyncState<std::vector<Npc>>& state = m_npcs->state();
    std::vector<const Character*> sheets;
    std::vector<const Npc*> lite;
    // On an error, or before the first delivery, no summaries are asked for and the state goes
    // straight to the view below.
    if (!state.hasError() && state.latest()) {
        // The order made here sets the positions: the summaries are fetched later by the same
        // index, so these vectors go unchanged both to the caches and to renderData.
        sheets = firstOfEach(listOr(m_sheets));
        lite = firstOfEach(*state.latest());
        // Many new rows are read on workers; the page keeps what it shows (the spinner
        // before the first lists) until they are in, and renders again then.
        const bool sheetsReady = m_sheetSummaries->cache().update(
            m_sheets && m_sheets->state().latest() ? m_sheets.get() : nullptr,
            m_sheets ? m_sheets->deliveries() : 0, sheets);
        // Both updates are called before either answer is tested, so waiting for the sheets does
        // not put off the start on the cards.
        const bool liteReady = m_liteSummaries->cache().update(m_npcs.get(), m_npcs->deliveries(), lite);
        if (!sheetsReady || !liteReady) {
            if (!m_bodyRendered)
                m_view->showLoading();
            // Leaving here keeps the models untouched; going on would pair records with summaries
            // that are not in yet.
            return;
        }
    }
    // The cards alone decide what the page shows; the other lists count as empty until
    // they deliver.
    m_view->show(state, [&](const std::vector<Npc>&) { renderData(sheets, lite); });
}

void NpcsScreen::renderData(const std::vector<const Character*>& sheets, const std::vector<const Npc*>& lite)
{
    // Set even if the rows are made to wait below. From now on a render whose summaries are not
    // ready leaves the page as it stands and does not go back to the spinner.
    m_bodyRendered = true;
    // The rows of both tables count together: 30 sheets and 50 cards ask about 80 rows. While they
    // wait, both tables and their empty states are hidden and the models stay as they were, so an
    // empty state cannot show up for a list that does have rows.
    if (m_steps->rowsWait(sheets.size() + lite.size())) {
        for (QWidget* part :
             std::initializer_list<QWidget*>{m_sheetTable, m_sheetEmpty, m_liteTable, m_liteEmpty}) {
            // The empty states are made when first needed, so either may still be null.
            if (part != nullptr)
                part->hide();
        }
        return;
    }
    // The pins are sorted into two sets once per render, which makes the test for each row a hash
    // lookup and not a walk through the pins. Pins of other types are passed over.
    QSet<QString> pinnedSheets;
    QSet<QString> pinnedLite;
    for (const EntityPin& pin : listOr(m_pins)) {
        if (pin.entityType == kSheetPinType)
            pinnedSheets.insert(pin.entityId);
        else if (pin.entityType == kLitePinType)
            pinnedLite.insert(pin.entityId);
    }
    renderSheets(sheets, pinnedSheets);
    renderLite(lite, pinnedLite);
    // If the steps hold the tables back now, the callback given to them in buildBody is there to
    // turn them up later.
    if (m_steps->tablesShow())
        showTables();
}

// Decides from the row counts of the models and not from the lists, so the steps can call it on
// their own after a render has ended.
void NpcsScreen::showTables()
{
    const bool sheets = m_sheetModel.rowCount() > 0;
    const bool lite = m_liteModel.rowCount() > 0;
    m_sheetTable->setVisible(sheets);
    // With no rows the empty state is made if need be and shown. With rows, one that was never
    // made is left unmade, as there is nothing to hide.
    if (!sheets)
        madeSheetEmpty()->show();
    else if (m_sheetEmpty != nullptr)
        m_sheetEmpty->hide();
    m_liteTable->setVisible(lite);
    if (!lite)
        madeLiteEmpty()->show();
    else if (m_liteEmpty != nullptr)
        m_liteEmpty->hide();
}

ListRowView* NpcsScreen::addTable(QWidget* table, TableRowDelegate* delegate, QAbstractItemModel* model)
{
    // The rows are painted: a register of hundreds makes no widget per NPC.
    return makePaintedTable(table, delegate, model);
}

// Brings the sheet model in line with `sheets`. The list's height is fitted again only when
// patchOrApply returns true.
void NpcsScreen::renderSheets(const std::vector<const Character*>& sheets, const QSet<QString>& pinned)
{
    // Builds the whole row for one position, from the sheet and the summary standing at the same
    // index.
    const auto rowAt = [&](std::size_t position) {
        const Character& sheet = *sheets[position];
        return sheetRow(sheet, m_sheetSummaries->cache().atPosition(position), pinned.contains(sheet.uuid));
    };
    // The rows shown again in the same order: each is compared where it stands, and only a
    // changed one is built again.
    if (m_sheetModel.patchOrApply(
            sheets.size(), [&](std::size_t position) -> const QString& { return sheets[position]->uuid; },
            [&](std::size_t position, const SheetNpcTableRow& shown) {
                // Each field that sheetRow fills is compared here, apart from the identifier,
                // which has its own function above. A field added to the row must be added here
                // too, or a change in it alone would leave the old text on screen.
                const Character& sheet = *sheets[position];
                const SheetNpcSummary& summary = m_sheetSummaries->cache().atPosition(position);
                return sameText(shown.name, sheet.name) && shown.pinned == pinned.contains(sheet.uuid) &&
                       sameText(shown.race, summary.race) && sameText(shown.classes, summary.classes) &&
                       sameText(shown.level, summary.level) && sameText(shown.updated, summary.updated);
            },
            rowAt))
        m_sheetList->refitHeight();
}

void NpcsScreen::renderLite(const std::vector<const Npc*>& lite, const QSet<QString>& pinned)
{
    // Names by campaign identifier, the first one kept if an identifier is repeated. The table is
    // made anew at each render because a campaign can be renamed without any card changing, and
    // the summaries hold only its key.
    QHash<QString, QString> campaigns;
    for (const Campaign& campaign : listOr(m_campaigns)) {
        if (!campaigns.contains(campaign.uuid))
            campaigns.insert(campaign.uuid, campaign.name);
    }
    const auto rowAt = [&](std::size_t position) {
        const Npc& npc = *lite[position];
        return liteRow(npc, m_liteSummaries->cache().atPosition(position), campaigns,
                       pinned.contains(npc.uuid));
    };
    // Works as in renderSheets, but the campaign's name is looked up afresh for the comparison. If
    // "Ash" is renamed "Ember" and nothing else changes, only the rows of that campaign differ and
    // are built again.
    if (m_liteModel.patchOrApply(
            lite.size(), [&](std::size_t position) -> const QString& { return lite[position]->uuid; },
            [&](std::size_t position, const LiteNpcTableRow& shown) {
                const Npc& npc = *lite[position];
                const LiteNpcSummary& summary = m_liteSummaries->cache().atPosition(position);
                return sameText(shown.name, npc.name) && shown.pinned == pinned.contains(npc.uuid) &&
                       sameText(shown.type, summary.type) && sameText(shown.race, summary.race) &&
                       sameText(shown.role, summary.role) && sameText(shown.acHp, summary.acHp) &&
                       sameText(shown.updated, summary.updated) &&
                       shown.campaign == campaignText(summary, campaigns);
            },
            rowAt))
        m_liteList->refitHeight();
}

SheetNpcTableRow NpcsScreen::sheetRow(const Character& sheet, const SheetNpcSummary& summary, bool pinned)
{
    return {.uuid = sheet.uuid,
            .name = sheet.name,
            .pinned = pinned,
            .race = summary.race,
            .classes = summary.classes,
            .level = summary.level,
            .updated = summary.updated};
}

// The campaign's text has to come from campaignText, which the comparison in renderLite also
// calls; worded in another way here, rows would look changed at every render.
LiteNpcTableRow NpcsScreen::liteRow(const Npc& npc, const LiteNpcSummary& summary,
                                    const QHash<QString, QString>& campaigns, bool pinned)
{
    return {.uuid = npc.uuid,
            .name = npc.name,
            .pinned = pinned,
            .type = summary.type,
            .race = summary.race,
            .role = summary.role,
            .acHp = summary.acHp,
            .campaign = campaignText(summary, campaigns),
            .updated = summary.updated};
}

void NpcsScreen::sheetButtonClicked(const QString& uuid, int button)
{
    const QString route = QStringLiteral("/characters/") + pathSegment(uuid);
    switch (button) {
    case npcPin:
        togglePin(kSheetPinType, uuid);
        break;
    // A full sheet is edited on its own page, so "Edit" opens it as "Open" does.
    case npcOpen:
    case npcEdit:
        go(route);
        break;
    case npcArchive:
        archiveSheet(uuid);
        break;
    default:
        break;
    }
}

// Here "Open" and "Edit" differ, unlike for a full sheet: both go to the card's page, and "Edit"
// adds the query edit=1 to the route.
void NpcsScreen::liteButtonClicked(const QString& uuid, int button)
{
    const QString route = QStringLiteral("/npcs/") + pathSegment(uuid);
    switch (button) {
    case npcPin:
        togglePin(kLitePinType, uuid);
        break;
    case npcOpen:
        go(route);
        break;
    case npcEdit:
        go(route + QStringLiteral("?edit=1"));
        break;
    case npcArchive:
        archiveLite(uuid);
        break;
    default:
        break;
    }
}

// `type` has to be one of the two pin types at the top, as renderData looks for no others. Nothing
// is changed in the models here; the row shows its new state when the pins are delivered again and
// a render follows.
void NpcsScreen::togglePin(const QString& type, const QString& uuid)
{
    AppDatabase& db = container().read(databaseProvider).get();
    runWrite(this, WriteFailure::snackBar(), [&] { store::togglePin(db, type, uuid); });
}

void NpcsScreen::archiveSheet(const QString& uuid)
{
    // Looked up at the time of the click. If the sheet has left the list since its row was
    // painted, nothing is written.
    const Character* sheet = byUuid(listOr(m_sheets), uuid);
    if (!sheet)
        return;
    // A copy, because the pointer reaches into the delivered list: should a new delivery replace
    // that list during the write, the record is still whole.
    const Character record = *sheet;
    AppDatabase& db = container().read(databaseProvider).get();
    runWrite(this, WriteFailure::snackBar(), [&] { store::archiveCharacter(db, record); });
}

// Goes through the same steps as archiveSheet, on the latest cards: look up, stop if the card is
// gone, copy, write.
void NpcsScreen::archiveLite(const QString& uuid)
{
    const Npc* npc = byUuid(listOr(m_npcs), uuid);
    if (!npc)
        return;
    const Npc record = *npc;
    AppDatabase& db = container().read(databaseProvider).get();
    runWrite(this, WriteFailure::snackBar(), [&] { store::archiveNpc(db, record); });
}

void NpcsScreen::createSheet()
{
    // The creator opens the new sheet itself; the register only lists it once it is stored.
    CharacterCreatorOptions options;
    // The one option set here; the others keep their defaults.
    options.asNpc = true;
    showCharacterCreator(this, container(), options);
}

void NpcsScreen::createLite()
{
    // Starts from an empty document and offers the campaigns delivered so far, which are none
    // before their first delivery.
    liteDialog(Json::object(), listOr(m_campaigns));
}

void NpcsScreen::liteDialog(const Json& initial, const std::vector<Campaign>& campaigns)
{
    // The dialog's answer can come after the page is gone. The QPointer turns null when the page
    // is deleted, and `initial` is captured by value because the caller's document may be a
    // temporary.
    QPointer<NpcsScreen> self(this);
    LiteNpcDialog::open(this, initial, campaigns, [self, initial](std::optional<LiteNpcDraft> draft) {
        // The page is tested first, as the rest needs it. No draft, or one with an empty name,
        // creates nothing.
        if (!self || !draft || draft->name.isEmpty())
            return;
        // The name is not put into this document; it goes to createNpc beside it.
        const Json document = liteNpc::created(initial, draft->type, draft->role, draft->campaignUuid);
        // Filled inside the write, so it may be read only once runWrite has returned true. After a
        // failure it is still empty and the page stays where it is.
        std::optional<Npc> created;
        AppDatabase& db = self->container().read(databaseProvider).get();
        if (runWrite(self, WriteFailure::snackBar(),
                     [&] { created = store::createNpc(db, draft->name, liteNpc::encode(document)); }))
            self->go(QStringLiteral("/npcs/") + pathSegment(created->uuid));
    });
}

} // namespace rurevuru

#include "moc_npcs_screen.cpp"
