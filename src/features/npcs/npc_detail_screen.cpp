#include "features/npcs/npc_detail_screen.h"

#include "data/documents/lite_npc.h"
#include "data/store/npcs.h"
#include "data/store/pins.h"
#include "features/npcs/npc_edit_form.h"
#include "features/npcs/npc_view_card.h"
#include "router/location.h"
#include "state/campaign_providers.h"
#include "state/character_providers.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/spacing.h"
#include "ui/text_field_checks.h"
#include "ui/write_failure.h"
#include "widgets/app_button.h"
#include "widgets/page_header.h"
#include "widgets/page_scroll_bar.h"
#include "widgets/pin_toggle_button.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace rurevuru {

namespace {

const QString kPinType = QStringLiteral("npc");

template <typename T> const std::vector<T>& listOr(const WatchMember<StreamValue<std::vector<T>>>& value)
{
    static const std::vector<T> empty;
    if (!value || !value->state().latest())
        return empty;
    return *value->state().latest();
}

QPushButton* allNpcsButton(const QString& name)
{
    QPushButton* button = appButton(QStringLiteral("All NPCs"));
    button->setObjectName(name);
    return button;
}

} // namespace

NpcDetailScreen::NpcDetailScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent), m_uuid(params().uuid.value_or(QString())),
      m_editMode(params().editing), m_routeEditing(params().editing)
{
    setObjectName(QStringLiteral("NpcDetailScreen"));
    // Made, styled, laid out and shown in the click's turn, the card took more than a frame:
    // made out of sight, it is styled, laid out and its texts shaped in turns of its own while
    // the register stays, and shows a few turns later.
    openInStepsLaidOut();
    // Built from the page down, each part a child of its place before it is filled: a part
    // put together apart and then moved in is styled again widget by widget at every level
    // it moves, which cost the card's opening more than making it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("npcDetailScroll"));
    usePageScrollBars(scroll);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(scroll);
    auto* content = new QWidget;
    scroll->setWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    column->setSpacing(0);
    column->addWidget(buildNotFound());
    column->addWidget(buildCardPage(content));
    column->addStretch(1);
    m_content = content;
    // The edit form is made in the turns after the card's first paint.
    content->installEventFilter(this);

    StateContainer& state = this->container();
    m_npcs.follow(state, npcsProvider, this, [this] { requestRender(); });
    m_campaigns.follow(state, campaignsProvider, this, [this] { requestRender(); });
    m_pins.follow(state, pinsProvider, this, [this] { requestRender(); });
    renderNow();
}

NpcDetailScreen::~NpcDetailScreen() = default;

Json NpcDetailScreen::data(const Npc& npc)
{
    return liteNpc::decode(npc.dataJson);
}

int NpcDetailScreen::wholeNumber(const Json& document, std::string_view key, int fallback)
{
    return liteNpc::intOr(document, key, fallback);
}

QWidget* NpcDetailScreen::buildNotFound()
{
    QPushButton* all = allNpcsButton(QStringLiteral("npcNotFoundAll"));
    connect(all, &QPushButton::clicked, this, [this] { go(QStringLiteral("/npcs")); });
    m_notFound = new PageHeader(QStringLiteral("This lite NPC is not on this device."), all);
    m_notFound->setObjectName(QStringLiteral("npcNotFound"));
    return m_notFound;
}

QWidget* NpcDetailScreen::buildCardPage(QWidget* parent)
{
    m_cardPage = new QWidget(parent);
    auto* column = new QVBoxLayout(m_cardPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_pin = new PinToggleButton(false);
    m_pin->setObjectName(QStringLiteral("npcPin"));
    connect(m_pin, &PinToggleButton::clicked, this, &NpcDetailScreen::togglePin);
    m_cancel = appButton(QStringLiteral("Cancel"));
    m_cancel->setObjectName(QStringLiteral("npcHeaderCancel"));
    connect(m_cancel, &QPushButton::clicked, this, &NpcDetailScreen::cancelEditing);
    m_edit = appButton(QStringLiteral("Edit"), {.variant = ButtonVariant::Filled, .icon = IconId("pencil")});
    m_edit->setObjectName(QStringLiteral("npcEdit"));
    connect(m_edit, &QPushButton::clicked, this, &NpcDetailScreen::startEditing);
    QPushButton* all = allNpcsButton(QStringLiteral("npcAll"));
    connect(all, &QPushButton::clicked, this, [this] { go(QStringLiteral("/npcs")); });
    m_all = all;
    auto* actions = new QWidget;
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(space::md);
    actionRow->addStretch(1);
    actionRow->addWidget(m_pin);
    actionRow->addWidget(m_cancel);
    actionRow->addWidget(m_edit);
    actionRow->addWidget(all);
    m_header = new PageHeader(QString(), actions);
    m_header->setObjectName(QStringLiteral("npcHeader"));

    column->addWidget(m_header);
    column->addSpacing(space::xxl);
    // The card itself comes in a part of its own (makeNextPart).
    return m_cardPage;
}

bool NpcDetailScreen::makeNextPart()
{
    // Made and styled with the rest of the page in one turn each, the card took the turn
    // styling it past a frame: it is made, and so styled, a turn after.
    if (m_viewCard != nullptr)
        return false;
    m_viewCard = new NpcViewCard;
    // Below the header, above the edit form, which may have come first for editing.
    static_cast<QVBoxLayout*>(m_cardPage->layout())->insertWidget(2, m_viewCard);
    return true;
}

NpcEditForm* NpcDetailScreen::wholeForm()
{
    makeFormPart();
    m_form->makeRest();
    return m_form;
}

void NpcDetailScreen::makeFormPart()
{
    if (m_form == nullptr) {
        // Below the view card, where it takes the card's place while editing.
        m_form = new NpcEditForm;
        m_form->hide();
        m_form->followFocusOf(m_all);
        connect(m_form, &NpcEditForm::saveRequested, this, &NpcDetailScreen::save);
        connect(m_form, &NpcEditForm::cancelRequested, this, &NpcDetailScreen::cancelEditing);
        connect(m_form, &NpcEditForm::archiveRequested, this, &NpcDetailScreen::archive);
        static_cast<QVBoxLayout*>(m_cardPage->layout())->addWidget(m_form);
        return;
    }
    m_form->makeNextPart();
}

void NpcDetailScreen::makeFormInTurns()
{
    // A part a turn: each card of the form is a handful of styled fields.
    if (m_form != nullptr && m_form->whole())
        return;
    makeFormPart();
    QTimer::singleShot(0, this, &NpcDetailScreen::makeFormInTurns);
}

bool NpcDetailScreen::eventFilter(QObject* watched, QEvent* event)
{
    // A paint while the page is out of sight is its layout made ahead, not its first frame.
    if (watched == m_content && event->type() == QEvent::Paint && isVisible()) {
        m_content->removeEventFilter(this);
        QTimer::singleShot(0, this, &NpcDetailScreen::makeFormInTurns);
    }
    return RoutePage::eventFilter(watched, event);
}

void NpcDetailScreen::render()
{
    const std::vector<Npc>& npcs = listOr(m_npcs);
    auto found =
        std::find_if(npcs.begin(), npcs.end(), [this](const Npc& npc) { return npc.uuid == m_uuid; });
    if (found == npcs.end()) {
        m_npc.reset();
        m_document = Json::object();
        m_cardPage->hide();
        m_notFound->show();
        return;
    }
    if (!m_npc || m_npc->dataJson != found->dataJson)
        m_document = data(*found);
    m_npc = *found;
    renderCard(*m_npc, m_document);
    m_notFound->hide();
    m_cardPage->show();
}

void NpcDetailScreen::renderCard(const Npc& npc, const Json& document)
{
    // Shown before its steps (the start's first page), the page makes its card as it fills.
    makeNextPart();
    const std::vector<Campaign>& campaigns = listOr(m_campaigns);
    const QString campaignKey = liteNpc::campaignKey(document, liteNpc::CampaignMatch::trimmed);
    auto campaign = std::find_if(campaigns.begin(), campaigns.end(), [&](const Campaign& c) {
        return !campaignKey.isEmpty() && c.uuid == campaignKey;
    });
    QStringList line = {liteNpc::text(document, "npc_type").trimmed()};
    if (line.front().isEmpty())
        line.front() = QStringLiteral("NPC");
    if (campaign != campaigns.end())
        line << campaign->name;
    // A new description lays the page out again; most deliveries leave it as it is.
    if (const QString description = line.join(QStringLiteral(" · ")); description != m_header->description())
        m_header->setDescription(description);

    const std::vector<EntityPin>& pins = listOr(m_pins);
    const bool pinned = std::any_of(pins.begin(), pins.end(), [&](const EntityPin& pin) {
        return pin.entityId == npc.uuid && normalizePinType(pin.entityType) == kPinType;
    });
    if (m_pin->isPinned() != pinned)
        m_pin->setPinned(pinned);
    m_edit->setVisible(!m_editMode);
    m_cancel->setVisible(m_editMode);

    if (m_editMode) {
        wholeForm()->setCampaigns(campaigns);
        if (!m_filled)
            fillForm(npc, document);
        else
            m_form->refresh(NpcFormValues::of(npc, document));
    } else {
        m_viewCard->show(npc, document);
    }
    m_viewCard->setVisible(!m_editMode);
    if (m_form != nullptr)
        m_form->setVisible(m_editMode);
}

void NpcDetailScreen::fillForm(const Npc& npc, const Json& document)
{
    wholeForm()->setCampaigns(listOr(m_campaigns));
    m_form->fill(NpcFormValues::of(npc, document));
    m_filled = true;
}

void NpcDetailScreen::routeChanged()
{
    const QString uuid = params().uuid.value_or(QString());
    const bool editing = params().editing;
    if (uuid != m_uuid) {
        m_uuid = uuid;
        m_editMode = editing;
        m_filled = false;
        m_npc.reset();
    } else if (editing != m_routeEditing) {
        m_editMode = editing;
        if (!editing)
            m_filled = false;
    }
    m_routeEditing = editing;
    renderNow();
}

QString NpcDetailScreen::cardPath() const
{
    return QStringLiteral("/npcs/") + pathSegment(m_uuid);
}

void NpcDetailScreen::startEditing()
{
    if (!m_npc)
        return;
    fillForm(*m_npc, m_document);
    m_editMode = true;
    renderNow();
    go(cardPath() + QStringLiteral("?edit=1"));
}

void NpcDetailScreen::cancelEditing()
{
    // What was typed goes; the next "Edit" loads the card again.
    m_filled = false;
    m_editMode = false;
    renderNow();
    go(cardPath());
}

void NpcDetailScreen::save()
{
    if (!m_npc)
        return;
    // A card without a name would keep its old one: the form stays and says so.
    if (!checkNameGiven(m_form->field(QStringLiteral("npcName"))))
        return;
    const NpcFormValues values = m_form->values();
    const QString name = values.name.trimmed();
    // Built on the card as last delivered, so keys written elsewhere meanwhile stay.
    Json document = m_document;
    liteNpc::applyDetailForm(document, values.form);
    const QString text = liteNpc::encode(document);
    const Npc npc = *m_npc;
    AppDatabase& db = container().read(databaseProvider).get();
    QPointer<NpcDetailScreen> self(this);
    if (!runWrite(this, WriteFailure::snackBar(), [&] { store::saveNpc(db, npc, text, name); }) || !self)
        return;
    // The view shows what was stored before the store's delivery arrives.
    m_npc->name = name;
    m_npc->dataJson = text;
    m_document = std::move(document);
    m_editMode = false;
    m_filled = false;
    renderNow();
    go(cardPath());
}

void NpcDetailScreen::archive()
{
    if (!m_npc)
        return;
    const Npc npc = *m_npc;
    AppDatabase& db = container().read(databaseProvider).get();
    QPointer<NpcDetailScreen> self(this);
    if (runWrite(this, WriteFailure::snackBar(), [&] { store::archiveNpc(db, npc); }) && self)
        go(QStringLiteral("/npcs"));
}

void NpcDetailScreen::togglePin()
{
    AppDatabase& db = container().read(databaseProvider).get();
    const QString uuid = m_uuid;
    runWrite(this, WriteFailure::snackBar(), [&] { store::togglePin(db, kPinType, uuid); });
}

} // namespace rurevuru

#include "moc_npc_detail_screen.cpp"
