#include "features/characters/list/characters_screen.h"

#include "data/app_database.h"
#include "data/json_io.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/character_creator_dialog.h"
#include "features/characters/list/archive_message.h"
#include "features/characters/list/characters_table_cells.h"
#include "features/characters/list/heatmap_data.h"
#include "features/characters/list/list_section_card.h"
#include "features/characters/list/shared_sheet_line.h"
#include "platform/clock.h"
#include "platform/dev_log.h"
#include "router/location.h"
#include "state/character_providers.h"
#include "state/platform.h"
#include "state/session_providers.h"
#include "state/session_seams.h"
#include "state/shell_providers.h"
#include "state/social_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "ui/async_state_view.h"
#include "ui/write_failure.h"
#include "widgets/activity_heatmap.h"
#include "widgets/admin_empty.h"
#include "widgets/admin_table.h"
#include "widgets/app_button.h"
#include "widgets/app_confirm.h"
#include "widgets/page_header.h"
#include "widgets/page_helpers.h"
#include "widgets/page_scroll_bar.h"
#include "widgets/snack_bar.h"
#include "widgets/wrap_layout.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace rurevuru {

using characterlist::BodyCell;
using characterlist::FavoriteMark;
using characterlist::RowActions;
using characterlist::SharedSheetLine;

// The widgets of one table row, made once per character and updated in place.
struct CharacterListRow
{
    BodyCell* position;
    FavoriteMark* mark;
    BodyCell* name;
    BodyCell* race;
    BodyCell* classes;
    BodyCell* level;
    BodyCell* background;
    BodyCell* updated;
    RowActions* actions;
    QList<QWidget*> cells;
};

namespace {

const QString kPinType = QStringLiteral("character");
const QString kSharedKind = QStringLiteral("sheet_in");

QString sheetsText(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" sheet") : QStringLiteral(" sheets"));
}

// The header's buttons, or the empty state's, in a row that wraps.
QWidget* buttonRow(const QList<QPushButton*>& buttons, Qt::Alignment alignment)
{
    auto* row = new QWidget;
    auto* layout = new WrapLayout(row, space::md, space::md);
    layout->setLineAlignment(alignment);
    for (QPushButton* button : buttons)
        layout->addWidget(button);
    return row;
}

} // namespace

CharactersScreen::CharactersScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent),
      // The table places the rows' cells.
      m_rows(nullptr, {.key = [](const QString& uuid) { return uuid; },
                       .make = [this](const QString& uuid, int) { return makeRow(uuid); },
                       .update = {},
                       .leave = {},
                       .same = {}})
{
    setObjectName(QStringLiteral("CharactersScreen"));
    m_view = new AsyncStateView(buildBody());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    StateContainer& state = this->container();
    m_characters.follow(state, charactersProvider, this, [this] { requestRender(); });
    m_pins.follow(state, pinsProvider, this, [this] { requestRender(); });
    m_shared.follow(state, sharedItemsProvider, this, [this] { requestRender(); });
    renderNow();
}

CharactersScreen::~CharactersScreen() = default;

std::vector<Character> CharactersScreen::displayOrder(std::vector<Character> characters)
{
    std::stable_sort(characters.begin(), characters.end(), [](const Character& a, const Character& b) {
        if (a.isFavorite != b.isFavorite)
            return a.isFavorite;
        return a.updatedAt > b.updatedAt;
    });
    return characters;
}

QString CharactersScreen::classText(const std::vector<ClassLevel>& classes)
{
    QStringList names;
    for (const ClassLevel& entry : classes)
        names << entry.name;
    return dash(names.join(QStringLiteral(" / ")));
}

QWidget* CharactersScreen::buildBody()
{
    auto* importButton = appButton(QStringLiteral("Import JSON"), {.icon = IconId("upload")});
    importButton->setObjectName(QStringLiteral("importJsonButton"));
    auto* exploreButton = appButton(QStringLiteral("Explore options"), {.icon = IconId("compass")});
    exploreButton->setObjectName(QStringLiteral("exploreOptionsButton"));
    auto* guildButton = appButton(QStringLiteral("Action Guild"), {.icon = IconId("swords")});
    guildButton->setObjectName(QStringLiteral("actionGuildButton"));
    auto* newButton = appButton(QStringLiteral("New character"),
                                {.variant = ButtonVariant::Filled, .icon = IconId("plus")});
    newButton->setObjectName(QStringLiteral("newCharacterButton"));
    connect(importButton, &QPushButton::clicked, this, &CharactersScreen::importJson);
    connect(exploreButton, &QPushButton::clicked, this,
            [this] { go(QStringLiteral("/characters/builder")); });
    connect(guildButton, &QPushButton::clicked, this,
            [this] { go(QStringLiteral("/characters/action-guild")); });
    connect(newButton, &QPushButton::clicked, this, &CharactersScreen::newCharacter);
    m_header = new PageHeader(
        QStringLiteral("Browse and open character sheets you own or that have been shared with you."),
        buttonRow({importButton, exploreButton, guildButton, newButton}, Qt::AlignRight));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addSpacing(space::xxl);
    column->addWidget(buildCharactersCard());
    column->addSpacing(space::xxl);
    column->addWidget(buildSharedCard());
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("charactersScroll"));
    usePageScrollBars(scroll);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}

QWidget* CharactersScreen::buildCharactersCard()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_heatmap = new ActivityHeatmap({}, QStringLiteral("sheet edit"), QStringLiteral("sheet edits"), QDate());
    m_heatmap->setSingularTotal(true);
    m_heatmap->setObjectName(QStringLiteral("charactersHeatmap"));
    column->addWidget(m_heatmap);
    using W = AdminColumnWidth;
    m_table = new AdminTable({QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Race"),
                              QStringLiteral("Class"), QStringLiteral("Level"), QStringLiteral("Background"),
                              QStringLiteral("Updated"), QStringLiteral("Actions")},
                             {},
                             // A name or class cut to a letter says nothing: the table
                             // scrolls sideways before its texts get that narrow.
                             {{0, W::fixed(44)},
                              {1, W::flex(2.4).atLeast(150)},
                              {2, W::flex(1.3).atLeast(96)},
                              {3, W::flex(1.5).atLeast(120)},
                              {4, W::fixed(80)},
                              {5, W::flex(1.4).atLeast(110)},
                              {6, W::fixed(120)},
                              {7, W::intrinsic()}});
    m_table->setObjectName(QStringLiteral("charactersTable"));
    column->addWidget(m_table);

    auto* explore = appButton(QStringLiteral("Explore options"), {.icon = IconId("compass")});
    explore->setObjectName(QStringLiteral("emptyExploreButton"));
    auto* import = appButton(QStringLiteral("Import JSON"), {.icon = IconId("upload")});
    import->setObjectName(QStringLiteral("emptyImportButton"));
    auto* create = appButton(QStringLiteral("Create character"),
                             {.variant = ButtonVariant::Filled, .icon = IconId("plus")});
    create->setObjectName(QStringLiteral("createCharacterButton"));
    connect(explore, &QPushButton::clicked, this, [this] { go(QStringLiteral("/characters/builder")); });
    connect(import, &QPushButton::clicked, this, &CharactersScreen::importJson);
    connect(create, &QPushButton::clicked, this, &CharactersScreen::newCharacter);
    m_empty =
        new AdminEmpty(IconId("users"), QStringLiteral("No characters yet"),
                       QStringLiteral("Create your first sheet to start playing, explore options on the "
                                      "builder map, or import a Fifth Edition Character Sheet JSON."),
                       buttonRow({explore, import, create}, Qt::AlignHCenter));
    m_empty->setObjectName(QStringLiteral("charactersEmpty"));
    column->addWidget(m_empty);

    m_card = new characterlist::SectionCard(QStringLiteral("My characters"), QString(), body);
    m_card->setObjectName(QStringLiteral("myCharactersCard"));
    return m_card;
}

QWidget* CharactersScreen::buildSharedCard()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(space::md, 0, space::md, space::xl);
    column->setSpacing(0);
    auto* lines = new QVBoxLayout();
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    column->addLayout(lines);
    m_sharedRows = std::make_unique<KeyedRowList<SharedItem, SharedSheetLine>>(
        lines, KeyedRowList<SharedItem, SharedSheetLine>::Recipe{
                   .key = {},
                   .make =
                       [this](const SharedItem&, int position) {
                           auto* line = new SharedSheetLine;
                           line->setObjectName(QStringLiteral("sharedSheet-%1").arg(position));
                           connect(line, &SharedSheetLine::clicked, this,
                                   [this, line] { openSheet(line->property("uuid").toString()); });
                           return line;
                       },
                   .update =
                       [](SharedSheetLine* line, const SharedItem& item) {
                           line->setName(item.name);
                           line->setProperty("uuid", item.uuid);
                       },
                   .leave = {},
                   .same = [](const SharedItem& a,
                              const SharedItem& b) { return a.uuid == b.uuid && a.name == b.name; }});
    m_viewAll = appButton(QString(), {.variant = ButtonVariant::Text, .size = ButtonSize::Small});
    m_viewAll->setObjectName(QStringLiteral("viewAllShared"));
    connect(m_viewAll, &QPushButton::clicked, this, [this] { go(QStringLiteral("/shared")); });
    column->addWidget(m_viewAll, 0, Qt::AlignLeft);
    auto* empty =
        mutedText(QStringLiteral("No shared characters yet. When someone shares a sheet with you, it "
                                 "will show up here after sync."),
                  TypeRole::Body, QStringLiteral("sharedEmpty"));
    empty->setAlignment(Qt::AlignHCenter);
    m_sharedEmpty = empty;
    column->addWidget(empty);
    m_sharedCard = new characterlist::SectionCard(QStringLiteral("Shared with me"), QString(), body);
    m_sharedCard->setObjectName(QStringLiteral("sharedCard"));
    return m_sharedCard;
}

void CharactersScreen::render()
{
    if (!m_characters)
        return;
    // Pins and shares that have not delivered yet count as none.
    m_view->show(m_characters->state(),
                 [this](const std::vector<Character>& characters) { renderData(characters); });
}

void CharactersScreen::renderData(const std::vector<Character>& characters)
{
    const std::vector<Character> sorted = displayOrder(characters);
    m_card->setDescription(sheetsText(int(sorted.size())) +
                           QStringLiteral(" you created. Favorites stay on top."));
    renderHeatmap(sorted);
    renderRows(sorted);
    if (m_memos.size() > qsizetype(sorted.size())) {
        QSet<QString> listed;
        for (const Character& character : sorted)
            listed.insert(character.uuid);
        for (auto it = m_memos.begin(); it != m_memos.end();)
            it = listed.contains(it.key()) ? std::next(it) : m_memos.erase(it);
    }
    renderShared();
}

void CharactersScreen::renderHeatmap(const std::vector<Character>& sorted)
{
    QList<QDateTime> dates;
    for (const Character& character : sorted) {
        const Memo& memo = memoFor(character);
        dates += memo.rowDates;
        dates += memo.changelogDates;
    }
    const QDate today = container().read(platformProvider).clock().localNow().toDateTime().date();
    if (dates != m_heatmapDates || today != m_heatmapToday) {
        m_heatmapDates = dates;
        m_heatmapToday = today;
        m_heatmap->setDates(dates, today);
    }
}

void CharactersScreen::renderRows(const std::vector<Character>& sorted)
{
    QSet<QString> pinned;
    if (m_pins->state().latest()) {
        for (const EntityPin& pin : *m_pins->state().latest()) {
            if (pin.entityType == kPinType)
                pinned.insert(pin.entityId);
        }
    }
    QStringList uuids;
    for (const Character& character : sorted)
        uuids << character.uuid;
    m_rows.apply(uuids);
    const QList<CharacterListRow*> rows = m_rows.rows();
    QList<AdminTableRow> tableRows;
    for (int i = 0; i < rows.size(); ++i) {
        const Character& character = sorted[std::size_t(i)];
        const Memo& memo = memoFor(character);
        CharacterListRow* row = rows[i];
        row->position->setText(QString::number(i + 1));
        row->position->setBarShown(character.isFavorite);
        row->mark->setVisible(character.isFavorite);
        row->name->setText(character.name);
        row->race->setText(memo.race);
        row->classes->setText(memo.classes);
        row->level->setText(memo.level);
        row->background->setText(memo.background);
        row->updated->setText(memo.updatedText);
        row->actions->setCharacter(character, pinned.contains(character.uuid));
        tableRows.append({row->cells, i + 1 < rows.size()});
    }
    m_table->setRows(tableRows);
    m_table->setVisible(!rows.isEmpty());
    m_empty->setVisible(rows.isEmpty());
}

void CharactersScreen::renderShared()
{
    std::vector<SharedItem> incoming;
    int count = 0;
    if (m_shared->state().latest()) {
        for (const SharedItem& item : *m_shared->state().latest()) {
            if (item.kind != kSharedKind)
                continue;
            if (count++ < kSharedLines)
                incoming.push_back(item);
        }
    }
    m_sharedCard->setDescription(sheetsText(count) + QStringLiteral(" from other players."));
    m_sharedRows->apply(incoming);
    m_viewAll->setText(QStringLiteral("View all %1").arg(count));
    m_viewAll->setVisible(count > kSharedLines);
    m_sharedEmpty->setVisible(count == 0);
}

CharacterListRow* CharactersScreen::makeRow(const QString& uuid)
{
    auto* row = new CharacterListRow;
    using Options = BodyCell::Options;
    row->position = new BodyCell(QString(), Options{.muted = true, .compact = true, .bar = true});
    row->mark = new FavoriteMark;
    row->name = new BodyCell(QString(), Options{.emphasized = true, .icon = row->mark});
    row->name->setObjectName(QStringLiteral("name-") + uuid);
    row->race = new BodyCell(QString(), Options{});
    row->classes = new BodyCell(QString(), Options{});
    row->level = new BodyCell(QString(), Options{.compact = true});
    row->background = new BodyCell(QString(), Options{});
    row->updated = new BodyCell(QString(), Options{.muted = true});
    row->actions = new RowActions(uuid);
    connect(row->actions, &RowActions::favoriteClicked, this, &CharactersScreen::toggleFavorite);
    connect(row->actions, &RowActions::pinClicked, this,
            [this](const Character& character) { togglePin(character.uuid); });
    connect(row->actions, &RowActions::openClicked, this,
            [this](const Character& character) { openSheet(character.uuid); });
    connect(row->actions, &RowActions::archiveClicked, this, &CharactersScreen::archive);
    row->cells = {row->position, row->name,       row->race,    row->classes,
                  row->level,    row->background, row->updated, row->actions};
    return row;
}

const CharactersScreen::Memo& CharactersScreen::memoFor(const Character& character)
{
    Memo& memo = m_memos[character.uuid];
    if (!memo.sheetKnown || memo.sheetJson != character.sheetJson) {
        memo.sheetKnown = true;
        memo.sheetJson = character.sheetJson;
        try {
            SheetData sheet = SheetData::decode(character.sheetJson);
            memo.race = dash(json::textOf(json::member(sheet.overview(), "race")));
            memo.background = dash(json::textOf(json::member(sheet.overview(), "background")));
            memo.classes = classText(sheet.classLevels());
            memo.level = QString::number(sheet.level());
            memo.changelogDates = HeatmapData::changelogDatesOf(sheet);
        } catch (...) {
            // An unreadable sheet keeps its row, with nothing to tell about it.
            const QString none = dash(QString());
            memo.race = memo.classes = memo.level = memo.background = none;
            memo.changelogDates.clear();
        }
    }
    // Local-time conversions are dear; a delivery converts only the times that moved.
    if (!memo.timesKnown || memo.createdAt != character.createdAt || memo.updatedAt != character.updatedAt) {
        memo.timesKnown = true;
        memo.createdAt = character.createdAt;
        memo.updatedAt = character.updatedAt;
        memo.rowDates = HeatmapData::rowDatesOf(character);
        memo.updatedText = pageDateFmt().format(character.updatedAt.toLocal().toDateTime().date());
    }
    return memo;
}

void CharactersScreen::newCharacter()
{
    showCharacterCreator(this, container());
}

void CharactersScreen::importJson()
{
    QPointer<CharactersScreen> self(this);
    StateContainer& state = container();
    DevLog& log = state.read(sessionSeamsProvider).log();
    ImportResult result;
    try {
        result = state.read(jsonIoProvider).get().importFromFile();
    } catch (const std::exception& error) {
        result.error = QString::fromUtf8(error.what());
    } catch (...) {
        result.error = QStringLiteral("unknown failure");
    }
    if (result.failed()) {
        // Not shown on the page: the file is left as it was, and the log says why.
        log.write(QStringLiteral("Character import failed"), result.error);
        return;
    }
    if (self && result.imported > 0)
        showSnackBar(self, result.message());
}

void CharactersScreen::archive(const Character& character)
{
    QPointer<CharactersScreen> self(this);
    AppQuestion question;
    question.title = QStringLiteral("Archive character?");
    question.body = new characterlist::ArchiveMessage(character.name);
    question.confirmLabel = QStringLiteral("Archive");
    question.name = QStringLiteral("archiveCharacterDialog");
    // The character as it was when asked: the list may change while the question is open.
    showAppQuestion(this, question, [self, character](std::optional<bool> archive) {
        if (!self || archive != true)
            return;
        AppDatabase& db = self->container().read(databaseProvider).get();
        runWrite(self, WriteFailure::snackBar(), [&] { db.archiveCharacter(character); });
    });
}

void CharactersScreen::toggleFavorite(const Character& character)
{
    AppDatabase& db = container().read(databaseProvider).get();
    runWrite(this, WriteFailure::snackBar(), [&] { db.toggleFavorite(character); });
}

void CharactersScreen::togglePin(const QString& uuid)
{
    AppDatabase& db = container().read(databaseProvider).get();
    runWrite(this, WriteFailure::snackBar(), [&] { db.togglePin(kPinType, uuid); });
}

void CharactersScreen::openSheet(const QString& uuid)
{
    go(QStringLiteral("/characters/") + pathSegment(uuid));
}

} // namespace rurevuru

#include "moc_characters_screen.cpp"
