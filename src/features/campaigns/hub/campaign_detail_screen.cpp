#include "features/campaigns/hub/campaign_detail_screen.h"

#include "data/documents/campaign_hub.h"
#include "data/documents/travel_route.h"
#include "data/store/campaigns.h"
#include "data/store/pins.h"
#include "features/campaigns/hub/campaign_hub_sections.h"
#include "features/campaigns/hub/danger_zone.h"
#include "features/campaigns/hub/hub_sheet_header.h"
#include "features/campaigns/hub/maps/add_map_dialog.h"
#include "features/campaigns/hub/maps/maps_hub_body.h"
#include "features/campaigns/hub/sections/sessions_card.h"
#include "features/campaigns/list/campaign_accordion.h"
#include "state/campaign_providers.h"
#include "state/character_providers.h"
#include "state/session_providers.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "ui/async_state_view.h"
#include "ui/write_failure.h"
#include "widgets/app_button.h"
#include "widgets/app_dialog.h"
#include "widgets/app_dialog_result.h"
#include "widgets/app_text_field.h"
#include "widgets/cached_box_layout.h"
#include "widgets/page_scroll_bar.h"
#include "widgets/tab_chain.h"

#include <QApplication>
#include <QFuture>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <utility>

namespace rurevuru {

namespace {

const QString kPinType = QStringLiteral("campaign");
// How many section cards each later turn makes.
constexpr int kSectionsPerTurn = 4;
// How many of the sessions' rows each later turn makes: a row is a dozen styled widgets.
constexpr std::size_t kSessionRowsPerTurn = 4;

// The NPC sheets this campaign links, through a member's sheet or one of its NPC cards; a
// sheet linked both ways counts once.
int linkedFullSheets(const std::vector<Character>& sheets, const std::vector<CampaignMember>& members,
                     const std::vector<Npc>& npcs)
{
    QSet<QString> named;
    for (const CampaignMember& member : members) {
        if (member.characterUuid)
            named.insert(*member.characterUuid);
    }
    for (const Npc& npc : npcs) {
        if (npc.characterUuid)
            named.insert(*npc.characterUuid);
    }
    int count = 0;
    for (const Character& sheet : sheets)
        count += named.contains(sheet.uuid) ? 1 : 0;
    return count;
}

// The widgets under `root` that take Tab, parents before children, siblings in the order made.
void focusableInOrder(QWidget* root, std::vector<QWidget*>& out)
{
    if ((root->focusPolicy() & Qt::TabFocus) && !root->focusProxy())
        out.push_back(root);
    for (QObject* child : root->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget != nullptr && !widget->isWindow())
            focusableInOrder(widget, out);
    }
}

Json item(std::initializer_list<std::pair<const char*, Json>> fields)
{
    Json object = Json::object();
    for (const auto& [key, value] : fields)
        object[key] = value;
    return object;
}

} // namespace

CampaignDetailScreen::CampaignDetailScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent), m_uuid(params().uuid.value_or(QString()))
{
    setObjectName(QStringLiteral("CampaignDetailScreen"));
    // Made, styled and laid out in the shortcut's turn, the first screen took more than a frame.
    openInSteps();
    for (const CampaignHubSection& section : campaignHubSections()) {
        if (section.place == HubSectionPlace::card)
            m_open.insert(section.id);
    }
    // Made top down, each part inside its final parent, so that nothing is styled twice.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new AsyncStateView([this](QWidget* parent) { return m_hub = buildHub(parent); }, this);
    m_view->notFoundLabel()->setObjectName(QStringLiteral("campaignNotFound"));
    m_view->notFoundLabel()->setColorToken(&AppTokens::foreground);
    layout->addWidget(m_view);

    StateContainer& state = this->container();
    const auto update = [this] { requestRender(); };
    m_campaign.follow(state, campaignProvider(m_uuid), this, update);
    m_characters.follow(state, charactersProvider, this, update);
    m_npcs.follow(state, npcsProvider, this, update);
    m_sheetNpcs.follow(state, sheetNpcsProvider, this, update);
    m_members.follow(state, campaignMembersProvider, this, update);
    m_pins.follow(state, pinsProvider, this, update);
    m_auth.follow(state, authProvider, this, update);
    renderNow();
}

CampaignDetailScreen::~CampaignDetailScreen()
{
    // The section bodies go while the refreshers that point at them still exist.
    m_refreshers.clear();
}

QWidget* CampaignDetailScreen::buildHub(QWidget* parent)
{
    auto* hub = new QWidget(parent);
    auto* column = new QVBoxLayout(hub);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new campaignHub::SheetHeader(hub);
    connect(m_header, &campaignHub::SheetHeader::back, this, [this] { go(QStringLiteral("/campaigns")); });
    connect(m_header, &campaignHub::SheetHeader::togglePin, this, [this](bool) {
        AppDatabase& db = container().read(databaseProvider).get();
        runWrite(this, WriteFailure::snackBar(), [&] { store::togglePin(db, kPinType, m_uuid); });
    });
    connect(m_header, &campaignHub::SheetHeader::expandAll, this, &CampaignDetailScreen::expandAll);
    connect(m_header, &campaignHub::SheetHeader::collapseAll, this, &CampaignDetailScreen::collapseAll);
    column->addWidget(m_header);

    auto* scroll = new QScrollArea(hub);
    scroll->setObjectName(QStringLiteral("hubScroll"));
    usePageScrollBars(scroll);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->setAttribute(Qt::WA_StaticContents); // a longer hub repaints only what it uncovers
    scroll->setWidget(content);                   // while it is empty
    column->addWidget(scroll, 1);

    auto* list = new CachedBoxLayout(QBoxLayout::TopToBottom, content);
    list->setNeverSqueeze(true); // a growing section never squeezes the others
    list->setContentsMargins(space::xl, space::md, space::xl, space::xxxl);
    list->setSpacing(0);
    m_sessionsSlot = new QWidget(content);
    m_sessionsSlot->setObjectName(QStringLiteral("sessionsCardSlot"));
    auto* slotLayout = new QVBoxLayout(m_sessionsSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    list->addWidget(m_sessionsSlot);
    for (const CampaignHubSection& section : campaignHubSections()) {
        if (section.place == HubSectionPlace::card)
            slotLayout->addWidget(section.body(*this, section));
    }
    chainFocus(m_sessionsSlot);
    list->addSpacing(space::xl);
    list->addStretch(1);
    m_list = list;
    m_scroll = scroll;
    // The sections still to come make the page taller than any window: the bar is there
    // from the first frame, so their coming never narrows what is on screen.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The first turn makes the header and the sessions card; the section cards follow once
    // the column has painted, a few a turn, top down. Cards made in this turn as well took
    // more than a frame's time (each header is a handful of styled widgets), and they only
    // add to the column below what is already drawn.
    content->installEventFilter(this);
    // Whatever the user reaches first, by scrolling or by Tab, is there when reached.
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { finishHub(); });
    connect(qApp, &QApplication::focusChanged, this, [this, content](QWidget*, QWidget* now) {
        if (now && content->isAncestorOf(now))
            finishHub();
    });
    return hub;
}

bool CampaignDetailScreen::opening() const
{
    return m_hub != nullptr && m_hub->isVisible() && !complete();
}

bool CampaignDetailScreen::buildNextSection()
{
    const auto& sections = campaignHubSections();
    while (m_nextSection < sections.size() && sections[m_nextSection].place != HubSectionPlace::accordion)
        ++m_nextSection;
    if (m_nextSection == sections.size())
        return false;
    const CampaignHubSection& section = sections[m_nextSection++];
    QWidget* content = m_list->parentWidget();
    const QString id = section.id;
    // Bodies get copies of their part of the document, and the latest again through
    // their setter while they stay open.
    auto* accordion = new CampaignAccordion(
        section.label, section.desc, [this, &section] { return section.body(*this, section); },
        sectionTrailing(section), content);
    accordion->setObjectName(QStringLiteral("accordion-") + id);
    connect(accordion, &CampaignAccordion::toggled, this, [this, id] { toggle(id); });
    m_accordions.insert(id, accordion);
    chainFocus(accordion);
    // Above the stretch that closes the column.
    const int at = m_list->count() - 1;
    m_list->insertWidget(at, accordion);
    m_list->insertSpacing(at + 1, space::xl);
    if (m_current)
        showSubtitle(section, accordion);
    if (m_open.contains(id))
        accordion->setOpen(true);
    accordion->show();
    return true;
}

void CampaignDetailScreen::showSubtitle(const CampaignHubSection& section, CampaignAccordion* accordion)
{
    accordion->setSubtitle(section.subtitle ? section.subtitle(*this) : section.desc);
}

void CampaignDetailScreen::closeColumn()
{
    m_danger = new DangerZone(
        QString(), [this] { deleteCampaign(); }, m_list->parentWidget());
    m_list->insertWidget(m_list->count() - 1, m_danger);
    chainFocus(m_danger);
    if (m_current)
        m_danger->setCampaignName(m_current->name);
    m_danger->show();
    // Whole now: scrolling and every focus change in the program no longer need a look.
    disconnect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, nullptr);
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    settlePageScrollBar(m_scroll);
}

void CampaignDetailScreen::chainFocus(QWidget* made)
{
    // Widgets made later join the end of the window's focus chain: Tab still goes on from
    // the last widget of the column made before them.
    m_lastFocusable = chainTabStops(m_lastFocusable, made);
}

bool CampaignDetailScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && m_list && watched == m_list->parentWidget()) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, &CampaignDetailScreen::buildMore);
    }
    return RoutePage::eventFilter(watched, event);
}

bool CampaignDetailScreen::releaseSessions(std::size_t rows)
{
    if (m_sessionsCard == nullptr)
        return false;
    const bool waiting = m_sessionsCard->rowsWaiting();
    // From here on rows are made as their sessions come.
    m_sessionsCard->releaseRows(rows);
    if (!waiting)
        return false;
    // The rows joined the end of the window's focus chain; Tab takes them after the card's
    // header, in the order they stand, and the cards still to come follow them.
    std::vector<QWidget*> focusable;
    focusableInOrder(m_sessionsSlot, focusable);
    for (std::size_t i = 1; i < focusable.size(); ++i)
        QWidget::setTabOrder(focusable[i - 1], focusable[i]);
    if (!focusable.empty())
        m_lastFocusable = focusable.back();
    return true;
}

void CampaignDetailScreen::buildMore()
{
    if (complete())
        return;
    // The sessions' rows take turns of their own, a few each; the cards come below them after.
    if (releaseSessions(kSessionRowsPerTurn)) {
        QTimer::singleShot(0, this, &CampaignDetailScreen::buildMore);
        return;
    }
    for (int made = 0; made < kSectionsPerTurn; ++made) {
        if (!buildNextSection()) {
            closeColumn();
            return;
        }
    }
    QTimer::singleShot(0, this, &CampaignDetailScreen::buildMore);
}

void CampaignDetailScreen::finishHub()
{
    if (!m_list || complete())
        return;
    releaseSessions(SessionsCard::kAllRows);
    while (buildNextSection()) {
    }
    closeColumn();
}

CampaignAccordion* CampaignDetailScreen::accordion(const QString& id)
{
    if (!m_accordions.contains(id))
        finishHub();
    return m_accordions.value(id);
}

DangerZone* CampaignDetailScreen::dangerZone()
{
    finishHub();
    return m_danger;
}

QWidget* CampaignDetailScreen::sectionTrailing(const CampaignHubSection& section)
{
    if (!section.trailing)
        return nullptr;
    const HubSectionAction& action = *section.trailing;
    auto* button =
        appButton(action.label, {.size = ButtonSize::Small, .icon = IconId(action.icon), .iconSize = 14});
    button->setObjectName(QStringLiteral("trailing-") + section.id);
    connect(button, &QPushButton::clicked, this, [this, &section] { section.trailing->run(*this, section); });
    return button;
}

TextLabel* CampaignDetailScreen::notFoundLabel() const
{
    return m_view->notFoundLabel();
}

void CampaignDetailScreen::render()
{
    if (!m_campaign)
        return;
    if (m_fillFirst && !isVisible()) {
        // Made out of sight, the page is filled, styled and laid out in the turn after the
        // one that made it: both in the click's turn took more than a frame under load.
        m_fillFirst = false;
        // Meanwhile a worker decodes the document: a long one took a third of that turn.
        const std::optional<std::optional<Campaign>>& latest = m_campaign->state().latest();
        if (latest && *latest) {
            const QString text = (*latest)->dataJson;
            m_decodingText = text;
            m_decoding = QtConcurrent::run([text] { return campaignHub::data(text); });
        }
        QTimer::singleShot(0, this, &CampaignDetailScreen::render);
        return;
    }
    m_fillFirst = false;
    using Beside = AsyncStateView::Beside;
    m_view->showFound(
        m_campaign->state(),
        {Beside::of(m_members->state()), Beside::of(m_characters->state()), Beside::of(m_npcs->state()),
         Beside::of(m_sheetNpcs->state()), Beside::of(m_pins->state())},
        QStringLiteral("Campaign not found"), [this](const Campaign& campaign) { renderHub(campaign); });
}

void CampaignDetailScreen::renderHub(const Campaign& campaign)
{
    m_current = campaign;
    adopt(campaign);
    deriveInputs();

    const QString owner = campaignHub::textForm(json::member(m_document, "owner_username"));
    QString role = campaignHub::textForm(json::member(m_document, "role"));
    if (role.isEmpty())
        role = QStringLiteral("Owner");
    m_header->setTitle(campaign.name);
    m_header->setSubtitle(QStringLiteral("Owned by ") + (owner.isEmpty() ? ownerName() : owner) +
                          QStringLiteral(" · Your role: ") + role);
    bool pinned = false;
    for (const EntityPin& pin : *m_pins->state().latest())
        pinned = pinned || (pin.entityType == kPinType && pin.entityId == m_uuid);
    m_header->setPinned(pinned);
    for (const CampaignHubSection& section : campaignHubSections()) {
        if (CampaignAccordion* accordion = m_accordions.value(section.id))
            showSubtitle(section, accordion);
    }
    if (m_danger)
        m_danger->setCampaignName(campaign.name);
    refreshBodies();
}

void CampaignDetailScreen::adopt(const Campaign& campaign)
{
    if (m_adoptedText == campaign.dataJson)
        return;
    // The echo of this page's own write: the document already holds what it says.
    if (m_writtenText != campaign.dataJson) {
        Json decoded = decode(campaign.dataJson);
        markDecoded(m_document, decoded);
        m_document = std::move(decoded);
    }
    m_adoptedText = campaign.dataJson;
}

Json CampaignDetailScreen::decode(const QString& text)
{
    // The worker's document when it decoded this very text and is done; otherwise this one.
    QFuture<Json> decoding = std::exchange(m_decoding, QFuture<Json>());
    if (decoding.isValid() && m_decodingText == text && decoding.isFinished())
        return decoding.takeResult();
    return campaignHub::data(text);
}

void CampaignDetailScreen::markDecoded(const Json& before, const Json& after)
{
    // Only the keys whose value differs count as changed, so a body can trust its key's
    // revision alone and need not keep a copy of a long list to compare against.
    const quint64 revision = ++m_revisions;
    if (!before.is_object() || !after.is_object()) {
        m_decodedRevision = revision;
        return;
    }
    const auto mark = [&](const std::string& key) {
        m_keyRevisions.insert(QString::fromStdString(key), revision);
    };
    for (auto it = after.begin(); it != after.end(); ++it) {
        const auto old = before.find(it.key());
        if (old == before.end() || *old != it.value())
            mark(it.key());
    }
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!after.contains(it.key()))
            mark(it.key());
    }
}

void CampaignDetailScreen::deriveInputs()
{
    // The view renders only once every list here has delivered.
    Inputs inputs;
    QSet<QString> seated; // the sheets this campaign's members hold
    for (const CampaignMember& member : *m_members->state().latest()) {
        if (member.campaignUuid != m_uuid)
            continue;
        inputs.members.push_back(member);
        if (member.characterUuid)
            seated.insert(*member.characterUuid);
    }
    // Each member's sheet in the members' order, without a walk of every sheet per member.
    QHash<QString, std::vector<const Character*>> sheetsByUuid;
    for (const Character& character : *m_characters->state().latest()) {
        if (seated.contains(character.uuid))
            sheetsByUuid[character.uuid].push_back(&character);
    }
    for (const CampaignMember& member : inputs.members) {
        if (!member.characterUuid)
            continue;
        for (const Character* character : sheetsByUuid.value(*member.characterUuid))
            inputs.linkedSheets.push_back(*character);
    }
    // A card whose text holds neither the campaign's id nor an escape cannot name it (unless
    // the id reads as a number, which a card could write another way): most cards are passed
    // over without being read.
    bool numeric = false;
    m_uuid.toDouble(&numeric);
    for (const Npc& npc : *m_npcs->state().latest()) {
        if (!numeric && !npc.dataJson.contains(m_uuid) && !npc.dataJson.contains(QLatin1String("\\u")))
            continue;
        const std::optional<Json> data = json::tryParse(npc.dataJson);
        if (data && data->is_object() &&
            campaignHub::textForm(json::member(*data, "campaign_uuid")) == m_uuid)
            inputs.npcs.push_back(npc);
    }
    inputs.fullSheetCount = linkedFullSheets(*m_sheetNpcs->state().latest(), inputs.members, inputs.npcs);
    m_inputs = std::move(inputs);
}

quint64 CampaignDetailScreen::revisionOf(const std::string& key) const
{
    return qMax(m_decodedRevision, m_keyRevisions.value(QString::fromStdString(key)));
}

QString CampaignDetailScreen::ownerName() const
{
    const std::optional<LocalUser> user =
        m_auth ? m_auth->state().latestOr(std::nullopt) : std::optional<LocalUser>();
    return user ? user->displayName() : QStringLiteral("You");
}

void CampaignDetailScreen::toggle(const QString& id)
{
    if (!m_open.remove(id))
        m_open.insert(id);
    applyOpen();
}

void CampaignDetailScreen::expandAll()
{
    finishHub();
    for (const CampaignHubSection& section : campaignHubSections())
        m_open.insert(section.id);
    applyOpen();
}

void CampaignDetailScreen::collapseAll()
{
    m_open.clear();
    applyOpen();
}

void CampaignDetailScreen::openSection(const QString& id)
{
    finishHub();
    m_open.insert(id);
    applyOpen();
}

void CampaignDetailScreen::applyOpen()
{
    for (auto it = m_accordions.cbegin(); it != m_accordions.cend(); ++it) {
        const bool open = m_open.contains(it.key());
        if (!open)
            m_refreshers.remove(it.key());
        it.value()->setOpen(open);
    }
}

void CampaignDetailScreen::refreshBodies()
{
    for (const Refresh& refresh : std::as_const(m_refreshers))
        refresh();
}

void CampaignDetailScreen::save()
{
    if (!m_current)
        return;
    // The document keeps the edit, so the next save writes it too. While saves keep failing
    // (every keystroke saves), the user hears of it once.
    const bool saved =
        runWrite(this, m_saveFailing ? WriteFailure::nothing() : WriteFailure::snackBar(), [this] {
            m_writtenText =
                campaignHub::save(container().read(databaseProvider).get(), *m_current, m_document);
        });
    m_saveFailing = !saved;
}

std::function<void(Json)> CampaignDetailScreen::storer(const std::string& key)
{
    QPointer<CampaignDetailScreen> self(this);
    return [self, key](Json value) {
        if (self)
            self->storeSection(key, std::move(value));
    };
}

void CampaignDetailScreen::storeSection(const std::string& key, Json value)
{
    if (!m_current)
        return; // nothing delivered yet, so nothing to write into
    m_document[key] = std::move(value);
    stored(key);
}

void CampaignDetailScreen::stored(const std::string& key)
{
    m_keyRevisions.insert(QString::fromStdString(key), ++m_revisions);
    save();
    refreshBodies();
}

void CampaignDetailScreen::appendItem(const std::string& key, Json entry, const QString& sectionId)
{
    if (m_current) {
        // The entry goes onto the stored list in place: copying a long list to add one
        // entry would cost more than the rest of the edit. A list holding anything but
        // entries is first cleaned up, as a stored section always is.
        Json& list = m_document[key];
        if (!campaignHub::isMaps(list))
            list = campaignHub::asMaps(list);
        list.push_back(std::move(entry));
        stored(key);
    }
    openSection(sectionId);
}

void CampaignDetailScreen::addNamedItem(const std::string& key, const QString& title, const QString& titleKey,
                                        const QString& extraKey, const QString& extraValue)
{
    Json entry = Json::object();
    entry[titleKey.toStdString()] = json::fromQString(title);
    if (!extraKey.isEmpty())
        entry[extraKey.toStdString()] = json::fromQString(extraValue);
    else
        entry["notes"] = "";
    appendItem(key, std::move(entry), QString::fromStdString(key));
}

void CampaignDetailScreen::addStop(const char* key)
{
    Json travel = json::member(m_document, key);
    if (!travel.is_object())
        travel = Json::object();
    Json stops = campaignHub::asMaps(json::member(travel, "stops"));
    const Json name = json::fromQString(travel::newStopName(stops));
    stops.push_back(item({{"name", name}, {"notes", ""}}));
    travel["stops"] = std::move(stops);
    if (campaignHub::textForm(json::member(travel, "current_name")).trimmed().isEmpty())
        travel["current_name"] = name;
    storeSection(key, std::move(travel));
}

void CampaignDetailScreen::addMember(const QString& sectionId)
{
    AppTextFieldOptions options;
    options.label = QStringLiteral("Player name");
    options.autofocus = true;
    auto* field = new AppTextField(options);
    field->setObjectName(QStringLiteral("seatPlayerName"));
    auto* cancel = appButton(QStringLiteral("Cancel"), {.variant = ButtonVariant::Text});
    cancel->setObjectName(QStringLiteral("seatCancel"));
    auto* add = appButton(QStringLiteral("Add"), {.variant = ButtonVariant::Filled});
    add->setObjectName(QStringLiteral("seatAdd"));
    AppDialog::Options dialogOptions;
    dialogOptions.actions = {cancel, add};
    auto* dialog = new AppDialog(QStringLiteral("Seat at this table"), field, 420, true, dialogOptions);
    dialog->setObjectName(QStringLiteral("seatDialog"));

    QPointer<CampaignDetailScreen> self(this);
    const QString uuid = m_uuid;
    const AppDialogResult<QString> result(dialog, this, [self, uuid, sectionId](std::optional<QString> name) {
        if (!self || !name || name->isEmpty())
            return;
        AppDatabase& db = self->container().read(databaseProvider).get();
        if (runWrite(self, WriteFailure::snackBar(), [&] { store::addMember(db, uuid, *name); }))
            self->openSection(sectionId);
    });
    connect(cancel, &QPushButton::clicked, dialog, [result] { result.dismiss(); });
    connect(add, &QPushButton::clicked, dialog, [result, field] { result.accept(field->text().trimmed()); });
    dialog->open(this);
}

void CampaignDetailScreen::addMap(const CampaignHubSection& section)
{
    QPointer<CampaignDetailScreen> self(this);
    showAddMapDialog(this, mapPickingOf(container()), [self, &section](std::optional<Json> record) {
        if (self && record)
            self->appendItem(section.documentKey, std::move(*record), section.id);
    });
}

void CampaignDetailScreen::deleteCampaign()
{
    if (runWrite(this, WriteFailure::snackBar(),
                 [this] { store::deleteCampaign(container().read(databaseProvider).get(), m_uuid); }))
        go(QStringLiteral("/campaigns"));
}

} // namespace rurevuru

#include "moc_campaign_detail_screen.cpp"
