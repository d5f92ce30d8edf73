#include "features/characters/list/characters_screen.h"

#include "data/formats/json_import_steps.h"
#include "data/formats/json_io.h"
#include "data/store/characters.h"
#include "data/store/pins.h"
#include "features/characters/character_creator_dialog.h"
#include "features/characters/list/archive_message.h"
#include "features/characters/list/list_section_card.h"
#include "features/characters/list/shared_sheet_line.h"
#include "platform/clock.h"
#include "platform/dev_log.h"
#include "platform/file_dialogs.h"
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
#include "ui/import_flow.h"
#include "ui/list_row_view.h"
#include "ui/list_table_header.h"
#include "ui/rows_in_steps.h"
#include "ui/write_failure.h"
#include "widgets/activity_heatmap.h"
#include "widgets/admin_empty.h"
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
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace rurevuru {

using characterlist::SharedSheetLine;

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
      m_model({.key = [](const CharacterTableRow& row) { return row.uuid; },
               .same = {},
               .data = [](const CharacterTableRow& row, int role) -> QVariant {
                   if (role == Qt::DisplayRole)
                       return row.name;
                   if (role == Qt::AccessibleTextRole)
                       return CharactersTableDelegate::accessibleText(row);
                   return {};
               }})
{
    setObjectName(QStringLiteral("CharactersScreen"));
    // Made, styled, laid out and shown in the click's turn, the page took more than a frame:
    // made out of sight, it is styled, laid out, its texts shaped and its year's grid drawn in
    // turns of its own while the page on screen stays, and shows a few turns later.
    openInStepsLaidOut();
    // Built from the page down, each part a child of its place from the start: a part put
    // together apart and then moved in is re-styled widget by widget at every level it moves.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("charactersScroll"));
    usePageScrollBars(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    m_view = new AsyncStateView(scroll, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    buildBody(scroll);

    StateContainer& state = this->container();
    m_characters.follow(state, charactersProvider, this, [this] { requestRender(); });
    m_pins.follow(state, pinsProvider, this, [this] { requestRender(); });
    m_shared.follow(state, sharedItemsProvider, this, [this] { requestRender(); });
    // Signals when rows summarised on workers are in.
    m_summaries = &state.watch(characterSummariesProvider, this, [this] { requestRender(); });
    m_summaries->keepWhile(*m_characters);
    renderWhenShown();
    QTimer::singleShot(0, this, [this] { m_madeThisTurn = false; });
}

CharactersScreen::~CharactersScreen() = default;

bool CharactersScreen::drawAhead()
{
    return m_heatmap->drawAhead();
}

bool CharactersScreen::prepareSummaries(StateContainer& container)
{
    return prepareHeldSummaries(container, charactersProvider, characterSummariesProvider,
                                CharacterSummaryStore::listedOrder);
}

std::vector<Character> CharactersScreen::displayOrder(std::vector<Character> characters)
{
    std::stable_sort(characters.begin(), characters.end(), CharacterSummaryStore::listedBefore);
    return characters;
}

QString CharactersScreen::classText(const std::vector<ClassLevel>& classes)
{
    QStringList names;
    for (const ClassLevel& entry : classes)
        names << entry.name;
    return dash(names.join(QStringLiteral(" / ")));
}

void CharactersScreen::buildBody(QScrollArea* scroll)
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

    // Handed to the scroll area while empty, so that filling it moves nothing.
    m_content = new QWidget;
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_content);
    m_header = new PageHeader(
        QStringLiteral("Browse and open character sheets you own or that have been shared with you."),
        buttonRow({importButton, exploreButton, guildButton, newButton}, Qt::AlignRight), m_content);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    m_column->setSpacing(0);
    m_column->addWidget(m_header);
    m_column->addSpacing(space::xxl);
    m_column->addWidget(buildCharactersCard(m_content));
    // The shared card joins above the stretch once the list has shown.
    m_column->addStretch(1);
}

QWidget* CharactersScreen::buildCharactersCard(QWidget* parent)
{
    auto* body = new QWidget;
    m_card = new characterlist::SectionCard(QStringLiteral("My characters"), QString(), body, parent);
    m_card->setObjectName(QStringLiteral("myCharactersCard"));
    m_cardColumn = new QVBoxLayout(body);
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cardColumn->setSpacing(0);
    m_heatmap =
        new ActivityHeatmap({}, QStringLiteral("sheet edit"), QStringLiteral("sheet edits"), QDate(), body);
    m_heatmap->setSingularTotal(true);
    m_heatmap->setObjectName(QStringLiteral("charactersHeatmap"));
    m_cardColumn->addWidget(m_heatmap);
    m_table = new QWidget(body);
    m_table->setObjectName(QStringLiteral("charactersTable"));
    m_delegate = new CharactersTableDelegate(m_model);
    // The rows are painted: a list of hundreds makes no widget per character.
    m_list = makePaintedTable(m_table, m_delegate, &m_model);
    m_list->setObjectName(QStringLiteral("charactersList"));
    connect(m_delegate, &TableRowDelegate::buttonClicked, this, &CharactersScreen::rowButtonClicked);
    m_steps = new RowsInSteps(
        this, [this] { render(); }, [this] { showTable(); });
    m_steps->follow(m_delegate);
    m_cardColumn->addWidget(m_table);
    // The empty state is made when the list is first empty: a list with rows never needs it.
    return m_card;
}

void CharactersScreen::makeEmptyState()
{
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
                       buttonRow({explore, import, create}, Qt::AlignHCenter), m_table->parentWidget());
    m_empty->setObjectName(QStringLiteral("charactersEmpty"));
    m_empty->hide();
    m_cardColumn->addWidget(m_empty);
    // Right after the list in Tab's order, before the shared card when that is made already.
    QWidget::setTabOrder(m_list, explore);
    QWidget::setTabOrder(explore, import);
    QWidget::setTabOrder(import, create);
    m_lastEmptyStop = create;
}

void CharactersScreen::makeSharedCard()
{
    if (m_sharedCard != nullptr)
        return;
    auto* body = new QWidget;
    auto* card = new characterlist::SectionCard(QStringLiteral("Shared with me"), QString(), body, m_content);
    card->setObjectName(QStringLiteral("sharedCard"));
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
    // Above the stretch, below the characters card.
    const int at = m_column->count() - 1;
    m_column->insertSpacing(at, space::xxl);
    m_column->insertWidget(at + 1, card);
    m_sharedCard = card;
    renderShared();
    // Styled and laid out in this turn, not left to the layout's show in the next.
    card->show();
}

void CharactersScreen::chainShared()
{
    // Lines made now join the end of the window's Tab order: they go after the list, in
    // their own order, before View all.
    QWidget* last = lastCardStop();
    for (SharedSheetLine* line : m_sharedRows->rows()) {
        QWidget::setTabOrder(last, line);
        last = line;
    }
    QWidget::setTabOrder(last, m_viewAll);
    m_sharedChained = true;
}

QWidget* CharactersScreen::lastCardStop() const
{
    return m_lastEmptyStop != nullptr ? m_lastEmptyStop : static_cast<QWidget*>(m_list);
}

bool CharactersScreen::outOfItsStack() const
{
    const auto* stack = qobject_cast<const QStackedWidget*>(parentWidget());
    return stack != nullptr && stack->indexOf(const_cast<CharactersScreen*>(this)) < 0;
}

void CharactersScreen::render()
{
    if (!m_characters)
        return;
    if (m_madeThisTurn && outOfItsStack()) {
        // Made out of sight by a click: showing the body styles and lays out the whole page,
        // which the turn that made it has no room left for. It shows a turn or two later.
        if (!m_renderQueued) {
            m_renderQueued = true;
            QTimer::singleShot(0, this, [this] {
                m_renderQueued = false;
                render();
            });
        }
        return;
    }
    const AsyncState<std::vector<Character>>& state = m_characters->state();
    std::vector<const Character*> sorted;
    if (!state.hasError() && state.latest()) {
        sorted = CharacterSummaryStore::listedOrder(*state.latest());
        // Many new sheets are read on workers; the page keeps what it shows (the spinner
        // before the first list) until they are in, and renders again then.
        if (!m_summaries->cache().update(m_characters.get(), m_characters->deliveries(), sorted)) {
            if (m_view->face() != AsyncStateView::Face::body)
                m_view->showLoading();
            return;
        }
    }
    // Pins and shares that have not delivered yet count as none.
    m_view->show(state, [this, &sorted](const std::vector<Character>&) { renderData(sorted); });
}

void CharactersScreen::renderData(const std::vector<const Character*>& sorted)
{
    m_card->setDescription(sheetsText(int(sorted.size())) +
                           QStringLiteral(" you created. Favorites stay on top."));
    renderHeatmap();
    renderRows(sorted);
    renderShared();
}

void CharactersScreen::renderHeatmap()
{
    const QDate today = container().read(platformProvider).clock().localNow().toDateTime().date();
    if (m_daysShown != m_summaries->daysVersion() || today != m_heatmapToday) {
        m_daysShown = m_summaries->daysVersion();
        m_heatmapToday = today;
        m_heatmap->setDayCounts(m_summaries->dayCounts(), today);
    }
}

bool CharactersScreen::fillingRows() const
{
    return m_steps->filling();
}

void CharactersScreen::showTable()
{
    const bool empty = m_model.rowCount() == 0;
    if (empty && m_empty == nullptr)
        makeEmptyState();
    m_table->setVisible(!empty);
    if (m_empty != nullptr)
        m_empty->setVisible(empty);
    if (m_sharedCard == nullptr && !m_sharedQueued) {
        m_sharedQueued = true;
        // Below a long list, out of the first view: made two turns on, after the turn that
        // paints the list, so that neither turn does both.
        QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, [this] { makeSharedCard(); }); });
    }
}

void CharactersScreen::renderRows(const std::vector<const Character*>& sorted)
{
    if (m_steps->rowsWait(sorted.size())) {
        m_table->hide();
        if (m_empty != nullptr)
            m_empty->hide();
        return;
    }
    QSet<QString> pinned;
    if (m_pins->state().latest()) {
        for (const EntityPin& pin : *m_pins->state().latest()) {
            if (pin.entityType == kPinType)
                pinned.insert(pin.entityId);
        }
    }
    const auto rowAt = [&](std::size_t position) {
        const Character& character = *sorted[position];
        const CharacterRowSummary& summary = m_summaries->cache().atPosition(position);
        return CharacterTableRow{.uuid = character.uuid,
                                 .name = character.name,
                                 .favorite = character.isFavorite,
                                 .pinned = pinned.contains(character.uuid),
                                 .race = summary.race,
                                 .classes = summary.classes,
                                 .level = summary.level,
                                 .background = summary.background,
                                 .updated = summary.updated};
    };
    // The rows shown again in the same order (a return to the page, a save elsewhere):
    // each is compared where it stands, mostly by shared strings, and only a changed one
    // is built again.
    if (m_model.patchOrApply(
            sorted.size(), [&](std::size_t position) -> const QString& { return sorted[position]->uuid; },
            [&](std::size_t position, const CharacterTableRow& shown) {
                const Character& character = *sorted[position];
                const CharacterRowSummary& summary = m_summaries->cache().atPosition(position);
                return sameText(shown.name, character.name) && shown.favorite == character.isFavorite &&
                       shown.pinned == pinned.contains(character.uuid) &&
                       sameText(shown.race, summary.race) && sameText(shown.classes, summary.classes) &&
                       sameText(shown.level, summary.level) &&
                       sameText(shown.background, summary.background) &&
                       sameText(shown.updated, summary.updated);
            },
            rowAt))
        m_list->refitHeight();
    if (m_steps->tablesShow())
        showTable();
}

void CharactersScreen::renderShared()
{
    if (m_sharedCard == nullptr)
        return;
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
    const QList<SharedSheetLine*> before = m_sharedRows->rows();
    m_sharedRows->apply(incoming);
    if (m_sharedRows->rows() != before || !m_sharedChained)
        chainShared();
    m_viewAll->setText(QStringLiteral("View all %1").arg(count));
    m_viewAll->setVisible(count > kSharedLines);
    m_sharedEmpty->setVisible(count == 0);
}

const Character* CharactersScreen::latest(const QString& uuid) const
{
    if (!m_characters || !m_characters->state().latest())
        return nullptr;
    for (const Character& character : *m_characters->state().latest()) {
        if (character.uuid == uuid)
            return &character;
    }
    return nullptr;
}

void CharactersScreen::rowButtonClicked(const QString& uuid, int button)
{
    // The character as the list has it now: the row's flag is what a toggle turns over.
    const Character* shown = latest(uuid);
    if (!shown)
        return;
    const Character character = *shown;
    switch (button) {
    case CharactersTableDelegate::favorite:
        toggleFavorite(character);
        break;
    case CharactersTableDelegate::pin:
        togglePin(character.uuid);
        break;
    case CharactersTableDelegate::open:
    case CharactersTableDelegate::edit:
        openSheet(character.uuid);
        break;
    case CharactersTableDelegate::archive:
        archive(character);
        break;
    default:
        break;
    }
}

void CharactersScreen::newCharacter()
{
    showCharacterCreator(this, container());
}

void CharactersScreen::importJson()
{
    QPointer<CharactersScreen> self(this);
    StateContainer& state = container();
    const std::optional<QString> path =
        state.read(fileDialogsProvider)
            .get()
            .openFile(QStringLiteral("Import Rurevuru JSON"),
                      QStringList{QStringLiteral("json"), QStringLiteral("xml")});
    // The dialog is modal: the page may have gone while it was open.
    if (!self || !path || path->isEmpty())
        return;
    importWithQuestion(this, state, *path, [self, &state](const ImportReport& result) {
        if (result.failed()) {
            // Not shown on the page: the file is left as it was, and the log says why.
            state.read(sessionSeamsProvider)
                .log()
                .write(QStringLiteral("Character import failed"), result.error);
            return;
        }
        if (self && (result.imported > 0 || result.restored > 0 || !result.notApplied.isEmpty()))
            showSnackBar(self, result.message());
    });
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
        runWrite(self, WriteFailure::snackBar(), [&] { store::archiveCharacter(db, character); });
    });
}

void CharactersScreen::toggleFavorite(const Character& character)
{
    AppDatabase& db = container().read(databaseProvider).get();
    runWrite(this, WriteFailure::snackBar(), [&] { store::toggleFavorite(db, character); });
}

void CharactersScreen::togglePin(const QString& uuid)
{
    AppDatabase& db = container().read(databaseProvider).get();
    runWrite(this, WriteFailure::snackBar(), [&] { store::togglePin(db, kPinType, uuid); });
}

void CharactersScreen::openSheet(const QString& uuid)
{
    go(QStringLiteral("/characters/") + pathSegment(uuid));
}

} // namespace rurevuru

#include "moc_characters_screen.cpp"
