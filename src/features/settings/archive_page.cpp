/*
 * Lists archived records in two cards, one for characters and full NPC sheets, one for lite NPCs,
 * and restores a record when its row's button is clicked. A change in any of the three watched
 * providers requests a render, and render() reads all three lists, turns the records into
 * ArchiveItems and lets show() refill the tables. It also keeps copies of the full records, in
 * which restore() later finds the clicked one by uuid. The lite card is made by makeNextPart() and
 * added by placePart(), so render() has to work before it exists.
 */
#include "features/settings/archive_page.h"

#include "data/json/json_util.h"
#include "data/store/characters.h"
#include "data/store/npcs.h"
#include "state/character_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/spacing.h"
#include "ui/render_scheduler.h"
#include "ui/run_guarded.h"
#include "widgets/admin_empty.h"
#include "widgets/admin_table_cells.h"
#include "widgets/app_alert.h"
#include "widgets/app_button.h"
#include "widgets/page_helpers.h"
#include "widgets/section_card.h"
#include "widgets/tab_chain.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace rurevuru {

namespace {

const QString kCharacterType = QStringLiteral("Character");
const QString kNpcSheetType = QStringLiteral("Full NPC sheet");
const QString kRestoreName = QStringLiteral("archive-restore");

// The list as last delivered: empty before the first delivery, kept through a reload or
// a later failure (which the page's alert then names).
template <typename T> const std::vector<T>& listOf(StreamValue<std::vector<T>>& value)
{
    // The result is a reference, so the empty case needs a vector that outlives the call; there is
    // one for each record type.
    static const std::vector<T> none;
    const std::optional<std::vector<T>>& latest = value.state().latest();
    return latest ? *latest : none;
}

// The first failure among the lists, empty when every one was read.
template <typename... Values> QString firstFailure(Values&... values)
{
    // The fold runs left to right and keeps the first non-empty error. With the first list read
    // and the next two failing with "A" and "B", the result is "A".
    QString failure;
    ((failure = failure.isEmpty() && values.state().hasError() ? values.state().error() : failure), ...);
    return failure;
}

// The column order here has to match the order of the cells that makeRow() puts together.
AdminTable* archiveTable(const QString& name)
{
    auto* table = new AdminTable({QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Archived"),
                                  QStringLiteral("Actions")},
                                 {},
                                 {{0, AdminColumnWidth::flex(1.4)},
                                  {1, AdminColumnWidth::flex(1.0)},
                                  {2, AdminColumnWidth::intrinsic()},
                                  {3, AdminColumnWidth::intrinsic()}});
    table->setObjectName(name);
    return table;
}

// A card body holding the empty state and the table; one of them shows.
QWidget* tableBody(AdminEmpty* empty, AdminTable* table)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, space::sm);
    column->setSpacing(0);
    column->addWidget(empty);
    column->addWidget(table);
    return body;
}

} // namespace

ArchivePage::ArchivePage(StateContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_render(new RenderScheduler(this, [this] { render(); }))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xl);
    m_failure = new AppAlert(QString());
    m_failure->setObjectName(QStringLiteral("archive-failure"));
    m_failure->hide();
    column->addWidget(m_failure);
    column->addWidget(buildSheetsCard());
    // Neither list needs its table yet: show() is handed the table at each call. That is why the
    // lite rows can be set up while m_liteTable is still null.
    m_sheetRows = rowsFor(m_sheetsTable, false);
    m_liteRows = rowsFor(m_liteTable, true);
    // The first two providers share a type and fit one loop; the lite NPCs' provider is of another
    // type and is watched on its own.
    for (const auto* provider : {&archivedCharactersProvider, &archivedNpcSheetsProvider})
        m_container.watch(*provider, this, [this] { m_render->request(); });
    m_container.watch(archivedNpcsProvider, this, [this] { m_render->request(); });
    // Comes last because render() uses the alert, the sheets' table and its row list without
    // checking that they exist.
    render();
}

ArchivePage::~ArchivePage() = default;

// Hands out the lite card on the first call and null on every later one, which tells the caller
// that no part is left. Once m_liteCard is set, render() fills this card too, even if it has not
// been placed yet.
QWidget* ArchivePage::makeNextPart()
{
    if (m_liteCard != nullptr)
        return nullptr;
    m_liteCard = buildLiteCard();
    return m_liteCard;
}

void ArchivePage::placePart(QWidget* part)
{
    // Collected before the part joins the layout, so that the last stop belongs to the content
    // already on the page. Read afterwards, the list could end in the part's own stops and the
    // chain would start from the wrong widget.
    const std::vector<QWidget*> stops = tabStopsWithin(this);
    layout()->addWidget(part);
    chainTabStops(stops.empty() ? nullptr : stops.back(), part);
    // Filled with the records as they are now.
    render();
}

// The date shown as archived is the record's last update; no separate time of archiving is read.
ArchiveItem ArchivePage::sheetArchiveRow(const Character& character, const QString& type)
{
    return {character.uuid, character.name, type, pageDateFmt().format(character.updatedAt.toDateTime())};
}

ArchiveItem ArchivePage::liteArchiveRow(const Npc& npc)
{
    // Has to stay a named local, since value may refer into it until the type's text has been
    // taken out.
    const Json data = json::readObject(npc.dataJson);
    const Json& value = json::member(data, "npc_type");
    const QString type = value.is_null() ? QString() : json::textOf(value);
    return {npc.uuid, npc.name, dash(type), pageDateFmt().format(npc.updatedAt.toDateTime())};
}

QWidget* ArchivePage::buildSheetsCard()
{
    m_sheetsEmpty =
        new AdminEmpty(IconId("archive"), QStringLiteral("No archived sheets"),
                       QStringLiteral("Archive a character or full NPC sheet and it will show up here."));
    m_sheetsEmpty->setObjectName(QStringLiteral("archive-sheets-empty"));
    m_sheetsTable = archiveTable(QStringLiteral("archive-sheets-table"));
    return new SectionCard(QStringLiteral("Character & NPC sheets"),
                           QStringLiteral("Full sheets you archived from Characters or NPCs."),
                           tableBody(m_sheetsEmpty, m_sheetsTable));
}

QWidget* ArchivePage::buildLiteCard()
{
    m_liteEmpty = new AdminEmpty({}, QString(), QStringLiteral("No archived lite NPCs."));
    m_liteEmpty->setObjectName(QStringLiteral("archive-lite-empty"));
    m_liteTable = archiveTable(QStringLiteral("archive-lite-table"));
    return new SectionCard(QStringLiteral("Lite NPCs"),
                           QStringLiteral("Quick NPC cards you archived from the NPCs list."),
                           tableBody(m_liteEmpty, m_liteTable));
}

std::unique_ptr<ArchivePage::Rows> ArchivePage::rowsFor(AdminTable*, bool npcRecords)
{
    // The table places the cells; the list keeps them per record, so a delivery that
    // changes one record makes one row again.
    return std::make_unique<Rows>(
        nullptr, Rows::Recipe{.key = [](const ArchiveItem& item) { return item.uuid; },
                              .make = [this, npcRecords](const ArchiveItem& item,
                                                         int) { return makeRow(item, npcRecords); },
                              .update = {},
                              .leave = {},
                              .same = {}});
}

// Builds the four cells in the column order of archiveTable(). npcRecord is false for characters
// and full NPC sheets alike, as both are held as Character, and true only for lite NPCs.
ArchiveRowCells* ArchivePage::makeRow(const ArchiveItem& item, bool npcRecord)
{
    BodyCell::Options emphasized;
    emphasized.emphasized = true;
    emphasized.centered = true;
    BodyCell::Options plain;
    plain.centered = true;
    BodyCell::Options muted;
    muted.muted = true;
    muted.centered = true;
    muted.oneLine = true;
    QPushButton* button =
        appButton(QStringLiteral("Restore"), {.size = ButtonSize::Small, .name = kRestoreName});
    // The button remembers the uuid and not the record. A row may stay while a field it doesn't
    // show changes, and restore() then still picks up the record as of the last render.
    const QString uuid = item.uuid;
    connect(button, &QPushButton::clicked, this, [this, uuid, npcRecord] { restore(uuid, npcRecord); });
    auto* actions = new RowActions({button});
    // The button keeps to the end of its cell.
    if (auto* row = qobject_cast<QHBoxLayout*>(actions->layout()))
        row->insertStretch(0, 1);
    return new ArchiveRowCells{{new BodyCell(item.name, emphasized), new BodyCell(item.type, plain),
                                new BodyCell(item.archived, muted), actions}};
}

// Applies the items to the row list, then gives the table the resulting cells. The table is left
// alone only if nothing changed and it already holds as many rows as the list.
void ArchivePage::show(Rows& rows, AdminTable* table, const std::vector<ArchiveItem>& items)
{
    const Rows::Delivery delivery = rows.apply(items);
    if (!delivery.changed() && table->rowCount() == rows.size())
        return;
    QList<AdminTableRow> shown;
    const QList<ArchiveRowCells*> cells = rows.rows();
    // The flag beside the cells is true for every row but the last: three rows get true, true,
    // false.
    for (qsizetype i = 0; i < cells.size(); ++i)
        shown.append({cells[i]->cells, i + 1 < cells.size()});
    table->setRows(shown);
}

void ArchivePage::render()
{
    const QString failure =
        firstFailure(m_container.read(archivedCharactersProvider),
                     m_container.read(archivedNpcSheetsProvider), m_container.read(archivedNpcsProvider));
    m_failure->setMessage(failure);
    m_failure->setVisible(!failure.isEmpty());
    const std::vector<Character>& characters = listOf(m_container.read(archivedCharactersProvider));
    const std::vector<Character>& npcSheets = listOf(m_container.read(archivedNpcSheetsProvider));
    // The copies kept here and in m_sheets are what restore() searches, so they are renewed at
    // every render, the lite NPCs even while their card is not made.
    m_npcs = listOf(m_container.read(archivedNpcsProvider));
    m_sheets = characters;
    // Characters come first and full NPC sheets after them, the same order in which the rows are
    // built below.
    m_sheets.insert(m_sheets.end(), npcSheets.begin(), npcSheets.end());

    std::vector<ArchiveItem> sheetItems;
    sheetItems.reserve(m_sheets.size());
    for (const Character& character : characters)
        sheetItems.push_back(sheetArchiveRow(character, kCharacterType));
    for (const Character& sheet : npcSheets)
        sheetItems.push_back(sheetArchiveRow(sheet, kNpcSheetType));
    std::vector<ArchiveItem> liteItems;
    liteItems.reserve(m_npcs.size());
    for (const Npc& npc : m_npcs)
        liteItems.push_back(liteArchiveRow(npc));

    show(*m_sheetRows, m_sheetsTable, sheetItems);
    m_sheetsEmpty->setVisible(sheetItems.empty());
    m_sheetsTable->setVisible(!sheetItems.empty());
    // The lite NPCs' card is filled once it is made.
    if (m_liteCard == nullptr)
        return;
    show(*m_liteRows, m_liteTable, liteItems);
    m_liteEmpty->setVisible(liteItems.empty());
    m_liteTable->setVisible(!liteItems.empty());
}

// Looks the uuid up in the copies of the last render and writes that record back with the archived
// flag off. A uuid that is no longer there does nothing. The row is not removed here: it goes when
// a later render reads lists without the record.
void ArchivePage::restore(const QString& uuid, bool npcRecord)
{
    AppDatabase& db = m_container.read(databaseProvider).get();
    if (npcRecord) {
        for (const Npc& npc : m_npcs) {
            if (npc.uuid == uuid) {
                // Copied out of the list because a render replaces m_npcs, which would leave the
                // loop's reference dangling. The lambda takes the copy by reference, so it has to
                // run before this block ends.
                const Npc record = npc;
                runGuarded(this, [&] { store::archiveNpc(db, record, false); });
                return;
            }
        }
        return;
    }
    // Both kinds of sheet are searched together, since one store call restores either.
    for (const Character& sheet : m_sheets) {
        if (sheet.uuid == uuid) {
            const Character record = sheet;
            runGuarded(this, [&] { store::archiveCharacter(db, record, false); });
            return;
        }
    }
}

} // namespace rurevuru

#include "moc_archive_page.cpp"
