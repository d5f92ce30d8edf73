#include "features/npcs/npcs_screen.h"

#include "data/app_database.h"
#include "data/lite_npc.h"
#include "data/sheet/sheet_data.h"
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
#include "ui/write_failure.h"
#include "widgets/admin_empty.h"
#include "widgets/admin_table_cells.h"
#include "widgets/app_button.h"
#include "widgets/page_header.h"
#include "widgets/page_helpers.h"
#include "widgets/page_scroll_bar.h"
#include "widgets/pin_toggle_button.h"
#include "widgets/section_card.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace rurevuru {

// The widgets of one full-sheet row, made once per sheet and updated in place.
struct NpcSheetRow
{
    BodyCell* position;
    BodyCell* name;
    BodyCell* race;
    BodyCell* classes;
    BodyCell* level;
    BodyCell* updated;
    PinToggleButton* pin;
    QList<QWidget*> cells;
};

// The widgets of one lite card row.
struct NpcLiteRow
{
    BodyCell* position;
    BodyCell* name;
    BodyCell* type;
    BodyCell* race;
    BodyCell* role;
    BodyCell* acHp;
    BodyCell* campaign;
    BodyCell* updated;
    PinToggleButton* pin;
    QList<QWidget*> cells;
};

namespace {

const QString kSheetPinType = QStringLiteral("character");
const QString kLitePinType = QStringLiteral("npc");
const QString kNone = QStringLiteral("—");

template <typename T> const std::vector<T>& listOr(const WatchMember<StreamValue<std::vector<T>>>& value)
{
    static const std::vector<T> empty;
    if (!value || !value->state().latest())
        return empty;
    return *value->state().latest();
}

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
    std::vector<const T*> shown;
    shown.reserve(list.size());
    QSet<QString> seen;
    for (const T& item : list) {
        if (!seen.contains(item.uuid)) {
            seen.insert(item.uuid);
            shown.push_back(&item);
        }
    }
    return shown;
}

template <typename Row> void showPinned(Row* row, bool pinned)
{
    if (row->pin->isPinned() != pinned)
        row->pin->setPinned(pinned);
}

} // namespace

NpcsScreen::NpcsScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent),
      // The tables place the rows' cells.
      m_sheetRows(nullptr, {.key = [](const QString& uuid) { return uuid; },
                            .make = [this](const QString& uuid, int) { return makeSheetRow(uuid); },
                            .update = {},
                            .leave = {},
                            .same = {}}),
      m_liteRows(nullptr, {.key = [](const QString& uuid) { return uuid; },
                           .make = [this](const QString& uuid, int) { return makeLiteRow(uuid); },
                           .update = {},
                           .leave = {},
                           .same = {}})
{
    setObjectName(QStringLiteral("NpcsScreen"));
    m_view = new AsyncStateView(buildBody());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    StateContainer& state = this->container();
    m_npcs.follow(state, npcsProvider, this, [this] { requestRender(); });
    m_sheets.follow(state, sheetNpcsProvider, this, [this] { requestRender(); });
    m_pins.follow(state, pinsProvider, this, [this] { requestRender(); });
    m_campaigns.follow(state, campaignsProvider, this, [this] { requestRender(); });
    renderNow();
}

NpcsScreen::~NpcsScreen() = default;

Json NpcsScreen::liteData(const Npc& npc)
{
    return liteNpc::decode(npc.dataJson);
}

QWidget* NpcsScreen::buildBody()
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
    connect(lite, &QPushButton::clicked, this, &NpcsScreen::createLite);
    connect(sheet, &QPushButton::clicked, this, &NpcsScreen::createSheet);
    actionRow->addWidget(lite);
    actionRow->addWidget(sheet);
    auto* header = new PageHeader(
        QStringLiteral(
            "Full sheets for important NPCs, plus quick lite sheets when you only need the basics."),
        actions);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    column->setSpacing(0);
    column->addWidget(header);
    column->addSpacing(space::xxl);
    column->addWidget(buildSheetCard());
    column->addSpacing(space::xl);
    column->addWidget(buildLiteCard());
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("npcsScroll"));
    usePageScrollBars(scroll);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

QWidget* NpcsScreen::buildSheetCard()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    using W = AdminColumnWidth;
    m_sheetTable = new AdminTable({QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Race"),
                                   QStringLiteral("Class"), QStringLiteral("Level"),
                                   QStringLiteral("Updated"), QStringLiteral("Actions")},
                                  {},
                                  {{0, W::fixed(48)},
                                   {1, W::flex(2).keeping(120)}, // the name is what a row is found by
                                   {2, W::flex(1.3).keeping(80)},
                                   {3, W::flex(1.5).keeping(96)},
                                   {4, W::fixed(80)},
                                   {5, W::fixed(118)},
                                   {6, W::intrinsic()}});
    m_sheetTable->setObjectName(QStringLiteral("npcSheetsTable"));
    column->addWidget(m_sheetTable);
    QPushButton* create = appButton(QStringLiteral("Create full NPC"),
                                    {.variant = ButtonVariant::Filled, .icon = IconId("plus")});
    create->setObjectName(QStringLiteral("createFullNpcButton"));
    connect(create, &QPushButton::clicked, this, &NpcsScreen::createSheet);
    m_sheetEmpty = new AdminEmpty(
        IconId("drama"), QStringLiteral("No full NPC sheets yet"),
        QStringLiteral("Create a full sheet for villains, allies, and important cast members."), create);
    m_sheetEmpty->setObjectName(QStringLiteral("npcSheetsEmpty"));
    column->addWidget(m_sheetEmpty);

    QPushButton* add = smallButton(QStringLiteral("New full sheet"), ButtonVariant::Outlined,
                                   QStringLiteral("newFullSheetButton"));
    connect(add, &QPushButton::clicked, this, &NpcsScreen::createSheet);
    auto* card = new SectionCard(
        QStringLiteral("Full NPC sheets"),
        QStringLiteral("Same sheet experience as player characters — abilities, gear, spells, and more."),
        body, add);
    card->setObjectName(QStringLiteral("npcSheetsCard"));
    return card;
}

QWidget* NpcsScreen::buildLiteCard()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    using W = AdminColumnWidth;
    m_liteTable =
        new AdminTable({QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Type"),
                        QStringLiteral("Race"), QStringLiteral("Role"), QStringLiteral("AC / HP"),
                        QStringLiteral("Campaign"), QStringLiteral("Updated"), QStringLiteral("Actions")},
                       {},
                       {{0, W::fixed(48)},
                        {1, W::flex(1.8).keeping(120)},
                        {2, W::flex(1.1)},
                        {3, W::flex(1.1)},
                        {4, W::flex(1.1)},
                        {5, W::fixed(88)},
                        {6, W::flex(1.3)},
                        {7, W::fixed(118)},
                        {8, W::intrinsic()}});
    m_liteTable->setObjectName(QStringLiteral("liteNpcsTable"));
    column->addWidget(m_liteTable);
    QPushButton* create = smallButton(QStringLiteral("Create lite NPC"), ButtonVariant::Outlined,
                                      QStringLiteral("createLiteNpcButton"));
    connect(create, &QPushButton::clicked, this, &NpcsScreen::createLite);
    m_liteEmpty = new AdminEmpty({}, QString(), QStringLiteral("No lite NPCs yet."), create);
    m_liteEmpty->setObjectName(QStringLiteral("liteNpcsEmpty"));
    column->addWidget(m_liteEmpty);

    QPushButton* add = smallButton(QStringLiteral("New lite NPC"), ButtonVariant::Outlined,
                                   QStringLiteral("newLiteNpcButton"));
    connect(add, &QPushButton::clicked, this, &NpcsScreen::createLite);
    auto* card =
        new SectionCard(QStringLiteral("Lite NPCs"),
                        QStringLiteral("Quick combat cards for extras and one-off encounters."), body, add);
    card->setObjectName(QStringLiteral("liteNpcsCard"));
    return card;
}

void NpcsScreen::render()
{
    if (!m_npcs)
        return;
    // The cards alone decide what the page shows; the other lists count as empty until
    // they deliver.
    m_view->show(m_npcs->state(), [this](const std::vector<Npc>& npcs) { renderData(npcs); });
}

void NpcsScreen::renderData(const std::vector<Npc>& npcs)
{
    QSet<QString> pinned;
    for (const EntityPin& pin : listOr(m_pins))
        pinned.insert(pin.entityType + QLatin1Char(':') + pin.entityId);
    renderSheets(pinned);
    renderLite(npcs, pinned);
}

void NpcsScreen::renderSheets(const QSet<QString>& pinned)
{
    const std::vector<const Character*> sheets = firstOfEach(listOr(m_sheets));
    QStringList uuids;
    for (const Character* sheet : sheets)
        uuids << sheet->uuid;
    m_sheetRows.apply(uuids);
    const QList<NpcSheetRow*> rows = m_sheetRows.rows();
    QList<AdminTableRow> tableRows;
    for (int i = 0; i < rows.size(); ++i) {
        const Character& sheet = *sheets[std::size_t(i)];
        tableRows.append(sheetRow(rows[i], i, sheet,
                                  pinned.contains(kSheetPinType + QLatin1Char(':') + sheet.uuid),
                                  i + 1 == rows.size()));
    }
    m_sheetTable->setRows(tableRows);
    m_sheetTable->setVisible(!rows.isEmpty());
    m_sheetEmpty->setVisible(rows.isEmpty());
    if (m_sheetMemos.size() > rows.size()) {
        const QSet<QString> kept(uuids.begin(), uuids.end());
        for (auto it = m_sheetMemos.begin(); it != m_sheetMemos.end();)
            it = kept.contains(it.key()) ? std::next(it) : m_sheetMemos.erase(it);
    }
}

void NpcsScreen::renderLite(const std::vector<Npc>& npcs, const QSet<QString>& pinned)
{
    QHash<QString, QString> campaigns;
    for (const Campaign& campaign : listOr(m_campaigns)) {
        if (!campaigns.contains(campaign.uuid))
            campaigns.insert(campaign.uuid, campaign.name);
    }
    const std::vector<const Npc*> shown = firstOfEach(npcs);
    QStringList uuids;
    for (const Npc* npc : shown)
        uuids << npc->uuid;
    m_liteRows.apply(uuids);
    const QList<NpcLiteRow*> rows = m_liteRows.rows();
    QList<AdminTableRow> tableRows;
    for (int i = 0; i < rows.size(); ++i) {
        const Npc& npc = *shown[std::size_t(i)];
        tableRows.append(liteRow(rows[i], i, npc, campaigns,
                                 pinned.contains(kLitePinType + QLatin1Char(':') + npc.uuid),
                                 i + 1 == rows.size()));
    }
    m_liteTable->setRows(tableRows);
    m_liteTable->setVisible(!rows.isEmpty());
    m_liteEmpty->setVisible(rows.isEmpty());
    if (m_liteMemos.size() > rows.size()) {
        const QSet<QString> kept(uuids.begin(), uuids.end());
        for (auto it = m_liteMemos.begin(); it != m_liteMemos.end();)
            it = kept.contains(it.key()) ? std::next(it) : m_liteMemos.erase(it);
    }
}

NpcSheetRow* NpcsScreen::makeSheetRow(const QString& uuid)
{
    using Options = BodyCell::Options;
    auto* row = new NpcSheetRow;
    row->position = new BodyCell(QString(), Options{.muted = true, .oneLine = true});
    row->name = new BodyCell(QString(), Options{.emphasized = true});
    row->race = new BodyCell(QString(), Options{.oneLine = true});
    row->classes = new BodyCell(QString(), Options{.oneLine = true});
    row->level = new BodyCell(QString(), Options{.oneLine = true});
    row->updated = new BodyCell(QString(), Options{.muted = true, .oneLine = true});
    row->pin = new PinToggleButton(false);
    row->pin->setObjectName(QStringLiteral("sheetPin-") + uuid);
    QPushButton* open =
        smallButton(QStringLiteral("Open"), ButtonVariant::Outlined, QStringLiteral("sheetOpen-") + uuid);
    QPushButton* edit =
        smallButton(QStringLiteral("Edit"), ButtonVariant::Text, QStringLiteral("sheetEdit-") + uuid);
    QPushButton* archive =
        smallButton(QStringLiteral("Archive"), ButtonVariant::Text, QStringLiteral("sheetArchive-") + uuid);
    const QString route = QStringLiteral("/characters/") + pathSegment(uuid);
    connect(row->pin, &PinToggleButton::clicked, this, [this, uuid] { togglePin(kSheetPinType, uuid); });
    connect(open, &QPushButton::clicked, this, [this, route] { go(route); });
    // A full sheet is edited on its own page, so "Edit" opens it as "Open" does.
    connect(edit, &QPushButton::clicked, this, [this, route] { go(route); });
    connect(archive, &QPushButton::clicked, this, [this, uuid] { archiveSheet(uuid); });
    row->cells = {row->position,
                  row->name,
                  row->race,
                  row->classes,
                  row->level,
                  row->updated,
                  new RowActions({row->pin, open, edit, archive})};
    return row;
}

NpcLiteRow* NpcsScreen::makeLiteRow(const QString& uuid)
{
    using Options = BodyCell::Options;
    auto* row = new NpcLiteRow;
    row->position = new BodyCell(QString(), Options{.muted = true, .oneLine = true});
    row->name = new BodyCell(QString(), Options{.emphasized = true});
    row->type = new BodyCell(QString(), Options{.oneLine = true});
    row->race = new BodyCell(QString(), Options{.oneLine = true});
    row->role = new BodyCell(QString(), Options{.oneLine = true});
    row->acHp = new BodyCell(QString(), Options{.oneLine = true});
    row->campaign = new BodyCell(QString(), Options{.muted = true, .oneLine = true});
    row->updated = new BodyCell(QString(), Options{.muted = true, .oneLine = true});
    row->pin = new PinToggleButton(false);
    row->pin->setObjectName(QStringLiteral("npcPin-") + uuid);
    QPushButton* open =
        smallButton(QStringLiteral("Open"), ButtonVariant::Outlined, QStringLiteral("npcOpen-") + uuid);
    QPushButton* edit =
        smallButton(QStringLiteral("Edit"), ButtonVariant::Text, QStringLiteral("npcEdit-") + uuid);
    QPushButton* archive =
        smallButton(QStringLiteral("Archive"), ButtonVariant::Text, QStringLiteral("npcArchive-") + uuid);
    const QString route = QStringLiteral("/npcs/") + pathSegment(uuid);
    connect(row->pin, &PinToggleButton::clicked, this, [this, uuid] { togglePin(kLitePinType, uuid); });
    connect(open, &QPushButton::clicked, this, [this, route] { go(route); });
    connect(edit, &QPushButton::clicked, this, [this, route] { go(route + QStringLiteral("?edit=1")); });
    connect(archive, &QPushButton::clicked, this, [this, uuid] { archiveLite(uuid); });
    row->cells = {row->position, row->name,    row->type,
                  row->race,     row->role,    row->acHp,
                  row->campaign, row->updated, new RowActions({row->pin, open, edit, archive})};
    return row;
}

AdminTableRow NpcsScreen::sheetRow(NpcSheetRow* row, int position, const Character& sheet, bool pinned,
                                   bool last)
{
    const SheetMemo& memo = sheetMemo(sheet);
    row->position->label()->setText(QString::number(position + 1));
    row->name->label()->setText(sheet.name);
    row->race->label()->setText(memo.race);
    row->classes->label()->setText(memo.classes);
    row->level->label()->setText(memo.level);
    row->updated->label()->setText(dateText(QStringLiteral("c:") + sheet.uuid, sheet.updatedAt));
    showPinned(row, pinned);
    return {row->cells, !last};
}

AdminTableRow NpcsScreen::liteRow(NpcLiteRow* row, int position, const Npc& npc,
                                  const QHash<QString, QString>& campaigns, bool pinned, bool last)
{
    const Json& document = liteMemo(npc).document;
    row->position->label()->setText(QString::number(position + 1));
    row->name->label()->setText(npc.name);
    row->type->label()->setText(dash(liteNpc::text(document, "npc_type")));
    row->race->label()->setText(dash(liteNpc::text(document, "race")));
    row->role->label()->setText(dash(liteNpc::text(document, "class_name")));
    row->acHp->label()->setText(liteNpc::armorAndHitPoints(document));
    const QString campaignKey = liteNpc::campaignKey(document, liteNpc::CampaignMatch::asStored);
    row->campaign->label()->setText(dash(campaignKey.isEmpty() ? QString() : campaigns.value(campaignKey)));
    row->updated->label()->setText(dateText(QStringLiteral("n:") + npc.uuid, npc.updatedAt));
    showPinned(row, pinned);
    return {row->cells, !last};
}

const NpcsScreen::SheetMemo& NpcsScreen::sheetMemo(const Character& sheet)
{
    SheetMemo& memo = m_sheetMemos[sheet.uuid];
    if (!memo.level.isEmpty() && memo.sheetJson == sheet.sheetJson)
        return memo;
    memo.sheetJson = sheet.sheetJson;
    try {
        SheetData data = SheetData::decode(sheet.sheetJson);
        QStringList classes;
        for (const ClassLevel& entry : data.classLevels())
            classes << entry.name;
        memo.race = dash(liteNpc::text(data.overview(), "race"));
        memo.classes = dash(classes.join(QStringLiteral(" / ")));
        memo.level = QString::number(data.level());
    } catch (const std::exception&) {
        // One sheet that cannot be read keeps its row, its name and its actions; the rest
        // of the register is drawn as usual.
        memo.race = kNone;
        memo.classes = kNone;
        memo.level = kNone;
    }
    return memo;
}

const NpcsScreen::LiteMemo& NpcsScreen::liteMemo(const Npc& npc)
{
    auto it = m_liteMemos.find(npc.uuid);
    if (it == m_liteMemos.end())
        it = m_liteMemos.insert(npc.uuid, {npc.dataJson, liteData(npc)});
    else if (it->dataJson != npc.dataJson)
        *it = {npc.dataJson, liteData(npc)};
    return *it;
}

QString NpcsScreen::dateText(const QString& key, const Timestamp& at)
{
    // Local-time conversions are dear; a delivery converts only the times that moved.
    auto it = m_dates.find(key);
    if (it == m_dates.end() || it->at != at)
        it = m_dates.insert(key, {at, pageDateFmt().format(at.toLocal().toDateTime())});
    return it->text;
}

void NpcsScreen::togglePin(const QString& type, const QString& uuid)
{
    AppDatabase& db = container().read(databaseProvider).get();
    runWrite(this, WriteFailure::snackBar(), [&] { db.togglePin(type, uuid); });
}

void NpcsScreen::archiveSheet(const QString& uuid)
{
    const Character* sheet = byUuid(listOr(m_sheets), uuid);
    if (!sheet)
        return;
    const Character record = *sheet;
    AppDatabase& db = container().read(databaseProvider).get();
    runWrite(this, WriteFailure::snackBar(), [&] { db.archiveCharacter(record); });
}

void NpcsScreen::archiveLite(const QString& uuid)
{
    const Npc* npc = byUuid(listOr(m_npcs), uuid);
    if (!npc)
        return;
    const Npc record = *npc;
    AppDatabase& db = container().read(databaseProvider).get();
    runWrite(this, WriteFailure::snackBar(), [&] { db.archiveNpc(record); });
}

void NpcsScreen::createSheet()
{
    // The creator opens the new sheet itself; the register only lists it once it is stored.
    CharacterCreatorOptions options;
    options.asNpc = true;
    showCharacterCreator(this, container(), options);
}

void NpcsScreen::createLite()
{
    liteDialog(Json::object(), listOr(m_campaigns));
}

void NpcsScreen::liteDialog(const Json& initial, const std::vector<Campaign>& campaigns)
{
    QPointer<NpcsScreen> self(this);
    LiteNpcDialog::open(this, initial, campaigns, [self, initial](std::optional<LiteNpcDraft> draft) {
        if (!self || !draft || draft->name.isEmpty())
            return;
        const Json document = liteNpc::created(initial, draft->type, draft->role, draft->campaignUuid);
        std::optional<Npc> created;
        AppDatabase& db = self->container().read(databaseProvider).get();
        if (runWrite(self, WriteFailure::snackBar(),
                     [&] { created = db.createNpc(draft->name, liteNpc::encode(document)); }))
            self->go(QStringLiteral("/npcs/") + pathSegment(created->uuid));
    });
}

} // namespace rurevuru

#include "moc_npcs_screen.cpp"
