#include "features/settings/export_page.h"

#include "data/formats/json_io.h"
#include "features/characters/list/character_summary_store.h"
#include "features/settings/export_checklist.h"
#include "features/settings/settings_card_body.h"
#include "features/settings/settings_text.h"
#include "state/campaign_providers.h"
#include "state/character_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "ui/render_scheduler.h"
#include "ui/run_guarded.h"
#include "widgets/admin_empty.h"
#include "widgets/app_alert.h"
#include "widgets/app_button.h"
#include "widgets/section_card.h"
#include "widgets/tab_chain.h"
#include "widgets/wrap_layout.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <optional>

namespace rurevuru {

namespace {

const QString kNotAvailable =
    QStringLiteral("Fifth Edition Character Sheet export isn\u2019t available in the desktop app yet.");
constexpr ExportKind kKinds[] = {ExportKind::character, ExportKind::campaign, ExportKind::npc};

// The list as last delivered: empty before the first delivery, kept through a reload or
// a later failure (which the page's alert then names).
template <typename T> const std::vector<T>& listOf(StreamValue<std::vector<T>>& value)
{
    static const std::vector<T> none;
    const std::optional<std::vector<T>>& latest = value.state().latest();
    return latest ? *latest : none;
}

// The first failure among the lists, empty when every one was read.
template <typename... Values> QString firstFailure(Values&... values)
{
    QString failure;
    ((failure = failure.isEmpty() && values.state().hasError() ? values.state().error() : failure), ...);
    return failure;
}

template <typename Record> QStringList uuidsOf(const std::vector<Record>& records)
{
    QStringList uuids;
    uuids.reserve(qsizetype(records.size()));
    for (const Record& record : records)
        uuids.append(record.uuid);
    return uuids;
}

QWidget* buttonRow(QWidget* parent, const QList<QPushButton*>& buttons)
{
    auto* row = new QWidget(parent);
    auto* wrap = new WrapLayout(row, space::md, space::md);
    for (QPushButton* button : buttons)
        wrap->addWidget(button);
    return row;
}

// A column of rows `gap` apart, made empty inside its parent: its rows are then made inside it
// and put in with addRow. With the program's style sheet, a finished tree moved into a parent
// is styled again, widget by widget, at every level it moves.
QWidget* emptyStack(QWidget* parent, int gap)
{
    auto* stack = new QWidget(parent);
    auto* column = new QVBoxLayout(stack);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);
    return stack;
}

template <typename Row> Row* addRow(QWidget* stack, Row* row)
{
    stack->layout()->addWidget(row);
    return row;
}

} // namespace

ExportPage::ExportPage(StateContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_render(new RenderScheduler(this, [this] { render(); }))
{
    // Cards grow at their end, and the page with them: what is on screen stays as drawn.
    setAttribute(Qt::WA_StaticContents);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xl);
    // The page grows before it places its cards: the JSON card joining below would otherwise
    // squeeze the card on screen into the page's old height for a pass, so that all of it was
    // painted again.
    column->setSizeConstraint(QLayout::SetMinimumSize);
    m_failure = new AppAlert(QString(), true, this);
    m_failure->setObjectName(QStringLiteral("export-failure"));
    m_failure->hide();
    column->addWidget(m_failure);
    column->addWidget(buildObsidianCard());
    const auto request = [this] { m_render->request(); };
    auto& characters = m_container.watch(charactersProvider, this, request);
    // The lines under the characters come from the summaries the character list keeps (made
    // on workers), not from reading a thousand sheets here.
    m_container.watch(characterSummariesProvider, this, request).keepWhile(characters);
    m_container.watch(campaignsProvider, this, request);
    m_container.watch(npcsProvider, this, request);
    m_container.watch(campaignMembersProvider, this, request);
    render();
}

ExportPage::~ExportPage() = default;

void ExportPage::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The JSON card lies below a long campaign list, out of the first screen: made, styled,
    // laid out and painted in the turn that shows the page, with a thousand rows, it made
    // that turn last several frames. It is made hidden two turns after the page's first paint
    // (the turn between lays the campaign list out and repaints its rows) and shown in the
    // next.
    if (m_jsonCard == nullptr && !m_jsonCardScheduled) {
        m_jsonCardScheduled = true;
        QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, &ExportPage::addJsonCard); });
    }
}

void ExportPage::addJsonCard()
{
    if (m_jsonCard != nullptr)
        return;
    // The last control Tab reaches above the card. Its place in the chain is known, not found
    // by walking from the page: the frame that holds the page may have moved the page's
    // controls in the chain, away from the page's other widgets.
    QWidget* before = m_downloadSelectedCampaigns;
    m_jsonCard = buildJsonCard();
    m_jsonCard->hide();
    layout()->addWidget(m_jsonCard);
    render();
    // Widgets made now join the end of the window's focus chain: Tab goes on from the page's
    // last control above the card into it instead.
    chainTabStops(before, m_jsonCard);
    QTimer::singleShot(0, m_jsonCard, &QWidget::show);
}

QWidget* ExportPage::buildObsidianCard()
{
    // The card joins the page with its body still empty; every row is made in its place.
    auto* body = new SettingsCardBody;
    auto* card = new SectionCard(
        QStringLiteral("Export to Obsidian"),
        QStringLiteral(
            "Download a ZIP of Markdown notes you can drop into an Obsidian vault. Includes your "
            "characters, NPCs, and campaign world content (notes, lore, places, timeline, quests, "
            "sessions, scholarships/botany/horoscopes/astrology). GM-only fields are included only "
            "for campaigns you own."),
        body, nullptr, this);
    m_noCampaigns = new SettingsNote(
        QStringLiteral(
            "No campaigns yet\u2014the ZIP will still include your characters and NPCs if you have any."),
        body);
    m_noCampaigns->setObjectName(QStringLiteral("export-no-campaigns"));
    body->addChild(m_noCampaigns);
    // The checklist's box and its select-all come and go together.
    m_campaignBlock = emptyStack(body, space::md);
    m_campaignBlock->setObjectName(QStringLiteral("export-campaign-block"));
    body->addChild(m_campaignBlock);
    m_campaignSelectAll =
        addRow(m_campaignBlock, new ExportSelectAll(QStringLiteral("Select campaigns"), m_campaignBlock));
    m_campaignSelectAll->setObjectName(QStringLiteral("export-select-campaigns"));
    connect(m_campaignSelectAll, &ExportSelectAll::changed, this, [this](bool value) {
        m_state.toggleCampaignSelectAll(uuidsOf(listOf(m_container.read(campaignsProvider))), value);
        render();
    });
    m_campaignList = addRow(m_campaignBlock, new ExportChecklist(m_campaignBlock));
    m_campaignList->setObjectName(QStringLiteral("export-campaign-list"));
    connect(m_campaignList, &ExportChecklist::toggled, this, [this](const QString& uuid, bool ticked) {
        m_state.tickCampaign(uuid, ticked, m_campaignList->model().rowCount());
        render();
    });
    QPushButton* all =
        appButton(QStringLiteral("Download all for Obsidian"),
                  {.variant = ButtonVariant::Filled, .name = QStringLiteral("export-obsidian-all")});
    connect(all, &QPushButton::clicked, this, [this] { exportObsidian(true); });
    m_downloadSelectedCampaigns = appButton(QStringLiteral("Download selected campaigns"),
                                            {.name = QStringLiteral("export-obsidian-selected")});
    connect(m_downloadSelectedCampaigns, &QPushButton::clicked, this, [this] { exportObsidian(false); });
    body->addChild(buttonRow(body, {all, m_downloadSelectedCampaigns}));
    body->addChild(new SettingsNote(QStringLiteral("Unzip into your vault (or open the folder as a vault). "
                                                   "Start from README.md."),
                                    body));
    return card;
}

QWidget* ExportPage::buildJsonCard()
{
    auto* body = new SettingsCardBody;
    auto* card = new SectionCard(
        QStringLiteral("Export as JSON"),
        QStringLiteral("Choose a type, pick one or more items, then download a portable JSON file. Campaign "
                       "exports include members plus linked characters and NPCs you can access. Characters "
                       "can also download as a Fifth Edition Character Sheet .json for that app, in the same "
                       "packed XML it uses, under a .json name."),
        body, nullptr, this);
    for (ExportKind kind : kKinds) {
        QPushButton* tab = exportKindTab(QStringLiteral("export-tab-") + exportKindNoun(kind).toLower());
        connect(tab, &QPushButton::clicked, this, [this, kind] { setKind(kind); });
        m_tabs.append(tab);
    }
    body->addChild(buttonRow(body, m_tabs));
    body->addChild(buildJsonBody(body));
    body->addChild(buildEmptyKind(body));
    return card;
}

QWidget* ExportPage::buildJsonBody(QWidget* parent)
{
    m_jsonBody = emptyStack(parent, space::xl);
    m_jsonBody->setObjectName(QStringLiteral("export-json-body"));
    QWidget* items = addRow(m_jsonBody, emptyStack(m_jsonBody, space::md));
    m_itemSelectAll = addRow(items, new ExportSelectAll(QStringLiteral("Select all"), items));
    m_itemSelectAll->setObjectName(QStringLiteral("export-select-all"));
    connect(m_itemSelectAll, &ExportSelectAll::changed, this, [this](bool value) {
        m_state.toggleItemSelectAll(uuidsOf(currentItems()), value);
        render();
    });
    m_itemList = addRow(items, new ExportChecklist(items));
    m_itemList->setObjectName(QStringLiteral("export-item-list"));
    connect(m_itemList, &ExportChecklist::toggled, this, [this](const QString& uuid, bool ticked) {
        m_state.tickItem(uuid, ticked, m_itemList->model().rowCount());
        render();
    });
    QPushButton* selected =
        appButton(QStringLiteral("Download selected"),
                  {.variant = ButtonVariant::Filled, .name = QStringLiteral("export-json-selected")});
    connect(selected, &QPushButton::clicked, this, [this] { exportJson(false); });
    m_downloadAll = appButton(QString(), {.name = QStringLiteral("export-json-all")});
    connect(m_downloadAll, &QPushButton::clicked, this, [this] { exportJson(true); });
    addRow(m_jsonBody, buttonRow(m_jsonBody, {selected, m_downloadAll}));

    m_sheetAppBlock = addRow(m_jsonBody, emptyStack(m_jsonBody, space::sm));
    m_sheetApp = addRow(m_sheetAppBlock, new ExportSelectAll(QStringLiteral("Fifth Edition Character Sheet"),
                                                             m_sheetAppBlock));
    m_sheetApp->setObjectName(QStringLiteral("export-sheet-app"));
    connect(m_sheetApp, &ExportSelectAll::changed, this, [this](bool value) {
        m_state.sheetAppFormat = value;
        render();
    });
    addRow(m_sheetAppBlock,
           new SettingsNote(
               QStringLiteral(
                   "Check one or more characters, then Fifth Edition Character Sheet to download a .json "
                   "file the app can import. Several characters download as a zip of those .json files."),
               m_sheetAppBlock));
    return m_jsonBody;
}

QWidget* ExportPage::buildEmptyKind(QWidget* parent)
{
    auto* empty =
        new AdminEmpty(IconId("inbox"), QStringLiteral("Nothing to export"), QString(), nullptr, parent);
    empty->setObjectName(QStringLiteral("export-nothing"));
    m_emptyKind = empty;
    m_emptyKindText = empty->messageLabel();
    return empty;
}

void ExportPage::setKind(ExportKind kind)
{
    if (m_state.setKind(kind))
        render();
}

const QString& ExportPage::characterMetaOf(const Character& character)
{
    auto kept = m_characterMeta.find(character.uuid);
    if (kept == m_characterMeta.end() || kept->sheetJson != character.sheetJson)
        kept = m_characterMeta.insert(character.uuid,
                                      {character.sheetJson, ExportPageState::characterMeta(character)});
    return kept->meta;
}

std::vector<ExportItem> ExportPage::currentItems()
{
    std::vector<ExportItem> items;
    const QSet<QString>& ticked = m_state.itemSelection;
    switch (m_state.kind) {
    case ExportKind::character: {
        auto& list = m_container.read(charactersProvider);
        const std::vector<Character>& characters = listOf(list);
        // While a batch of summaries is on its way (the page opened before the list was ever
        // summarised), the sheets are read here as before.
        auto& summaries = m_container.read(characterSummariesProvider).cache();
        const bool summarised =
            summaries.update(&list, list.deliveries(), CharacterSummaryStore::listedOrder(characters));
        items.reserve(characters.size());
        for (const Character& c : characters) {
            const CharacterRowSummary* summary = summarised ? summaries.find(c.uuid) : nullptr;
            items.push_back({c.uuid, ExportPageState::title(c.name),
                             summary ? summary->classLevelRace : characterMetaOf(c),
                             ticked.contains(c.uuid)});
        }
        break;
    }
    case ExportKind::campaign: {
        // Seats and linked characters per campaign, counted in one pass over the members.
        QHash<QString, std::pair<int, int>> seats;
        for (const CampaignMember& member : listOf(m_container.read(campaignMembersProvider))) {
            std::pair<int, int>& count = seats[member.campaignUuid];
            ++count.first;
            if (member.characterUuid && !member.characterUuid->isEmpty())
                ++count.second;
        }
        for (const Campaign& c : listOf(m_container.read(campaignsProvider))) {
            const std::pair<int, int> count = seats.value(c.uuid);
            items.push_back({c.uuid, ExportPageState::title(c.name),
                             ExportPageState::campaignMeta(count.first, count.second),
                             ticked.contains(c.uuid)});
        }
        break;
    }
    case ExportKind::npc:
        for (const Npc& n : listOf(m_container.read(npcsProvider)))
            items.push_back({n.uuid, ExportPageState::title(n.name), ExportPageState::npcMeta(n),
                             ticked.contains(n.uuid)});
        break;
    }
    return items;
}

void ExportPage::render()
{
    const QString failure =
        firstFailure(m_container.read(charactersProvider), m_container.read(campaignsProvider),
                     m_container.read(npcsProvider), m_container.read(campaignMembersProvider));
    m_failure->setMessage(failure);
    m_failure->setVisible(!failure.isEmpty());
    const std::vector<Campaign>& campaigns = listOf(m_container.read(campaignsProvider));
    seedCampaigns(campaigns);
    renderCampaigns(campaigns);
    if (m_jsonCard != nullptr)
        renderItems();
}

void ExportPage::renderCampaigns(const std::vector<Campaign>& campaigns)
{
    const bool none = campaigns.empty();
    m_noCampaigns->setVisible(none);
    m_campaignBlock->setVisible(!none);
    m_downloadSelectedCampaigns->setVisible(!none);
    std::vector<ExportItem> rows;
    rows.reserve(campaigns.size());
    for (const Campaign& c : campaigns)
        rows.push_back(
            {c.uuid, ExportPageState::title(c.name), QString(), m_state.campaignSelection.contains(c.uuid)});
    m_campaignList->setItems(rows);
    m_campaignSelectAll->setValue(m_state.campaignSelectAllShown(int(campaigns.size())));
}

void ExportPage::renderItems()
{
    const std::vector<ExportItem> items = currentItems();
    const int counts[] = {int(listOf(m_container.read(charactersProvider)).size()),
                          int(listOf(m_container.read(campaignsProvider)).size()),
                          int(listOf(m_container.read(npcsProvider)).size())};
    for (ExportKind kind : kKinds) {
        QPushButton* tab = m_tabs[int(kind)];
        tab->setText(exportKindTabLabel(kind) + QStringLiteral(" (") + QString::number(counts[int(kind)]) +
                     QLatin1Char(')'));
        setExportKindTabSelected(tab, kind == m_state.kind);
    }
    const QString noun = exportKindNoun(m_state.kind);
    m_jsonBody->setVisible(!items.empty());
    m_emptyKind->setVisible(items.empty());
    m_emptyKindText->setText(QStringLiteral("You have no ") + noun + QStringLiteral(" to export."));
    m_itemList->setItems(items);
    m_itemSelectAll->setValue(m_state.itemSelectAllShown(int(items.size())));
    m_downloadAll->setText(QStringLiteral("Download all ") + noun);
    m_sheetAppBlock->setVisible(m_state.kind == ExportKind::character);
    m_sheetApp->setValue(m_state.sheetAppFormat);
}

void ExportPage::seedCampaigns(const std::vector<Campaign>& campaigns)
{
    // The first list with campaigns is drawn with every campaign in it ticked; campaigns made
    // later while the page is open stay unticked. Ticked in the same render rather than a turn
    // after it, the rows are drawn once, not unticked and then again.
    if (!m_state.campaignsSeeded && !campaigns.empty())
        m_state.seedCampaigns(uuidsOf(campaigns));
}

void ExportPage::exportJson(bool all)
{
    if (m_state.sheetAppFormat && m_state.kind == ExportKind::character) {
        toast(this, kNotAvailable);
        return;
    }
    const QSet<QString>& ticked = m_state.itemSelection;
    switch (m_state.kind) {
    case ExportKind::character: {
        const auto chosen =
            ExportPageState::chosen(listOf(m_container.read(charactersProvider)), ticked, all);
        if (chosen.empty())
            break;
        runExport([&chosen](JsonIo& io) { return io.exportCharactersJson(chosen); });
        return;
    }
    case ExportKind::campaign: {
        const auto chosen = ExportPageState::chosen(listOf(m_container.read(campaignsProvider)), ticked, all);
        if (chosen.empty())
            break;
        runExport([&chosen](JsonIo& io) { return io.exportCampaignsJson(chosen); });
        return;
    }
    case ExportKind::npc: {
        const auto chosen = ExportPageState::chosen(listOf(m_container.read(npcsProvider)), ticked, all);
        if (chosen.empty())
            break;
        runExport([&chosen](JsonIo& io) { return io.exportNpcsJson(chosen); });
        return;
    }
    }
    toast(this, exportKindNothingChosen(m_state.kind));
}

void ExportPage::exportObsidian(bool all)
{
    std::vector<Character> characters;
    for (const Character& c : listOf(m_container.read(charactersProvider))) {
        if (!c.isNpc && !c.isArchived)
            characters.push_back(c);
    }
    const std::vector<Npc> npcs = listOf(m_container.read(npcsProvider));
    const std::vector<Campaign> campaigns =
        ExportPageState::chosen(listOf(m_container.read(campaignsProvider)), m_state.campaignSelection, all);
    if (!all && campaigns.empty()) {
        toast(this, exportKindNothingChosen(ExportKind::campaign));
        return;
    }
    runExport([&](JsonIo& io) { return io.exportObsidianZip(campaigns, characters, npcs); });
}

void ExportPage::runExport(const std::function<ExportResult(JsonIo&)>& write)
{
    QPointer<ExportPage> self(this);
    std::optional<ExportResult> result;
    std::exception_ptr failure;
    try {
        // Read at the moment of the export; its save dialog is modal, so the page may be
        // gone once it returns.
        result = write(m_container.read(jsonIoProvider).get());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        return;
    if (failure) {
        // A file that could not be written is said so: the user must not think the backup exists.
        runGuarded(this, [&failure] { std::rethrow_exception(failure); });
        return;
    }
    toast(this, exportedMessage(*result));
}

QString ExportPage::exportedMessage(const ExportResult& result)
{
    if (!result.path)
        return QStringLiteral("Export cancelled");
    QString message = QStringLiteral("Exported ") + *result.path;
    if (!result.problems.isEmpty())
        message += QStringLiteral(" \u2014 ") + result.problems.join(QLatin1Char(' '));
    return message;
}

} // namespace rurevuru

#include "moc_export_page.cpp"
