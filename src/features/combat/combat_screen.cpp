#include "features/combat/combat_screen.h"

#include "data/files/disk_sync.h"
#include "data/store/calendar_sessions.h"
#include "data/store/combat.h"
#include "data/store/pins.h"
#include "features/combat/add_combatant_card.h"
#include "features/combat/combat_derived.h"
#include "features/combat/combat_header.h"
#include "features/combat/combat_log_card.h"
#include "features/combat/combat_log_text.h"
#include "features/combat/combat_sidebar.h"
#include "features/combat/encounter_area.h"
#include "features/combat/encounter_main.h"
#include "features/combat/no_active_encounter.h"
#include "features/combat/party_roster.h"
#include "features/combat/turn_step.h"
#include "platform/file_dialogs.h"
#include "platform/random_source.h"
#include "state/campaign_providers.h"
#include "state/character_providers.h"
#include "state/combat_providers.h"
#include "state/platform.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/spacing.h"
#include "ui/async_state_view.h"
#include "ui/write_failure.h"
#include "widgets/app_text_field.h"
#include "widgets/page_scroll_area.h"
#include "widgets/page_scroll_bar.h"
#include "widgets/snack_bar.h"
#include "widgets/tab_chain.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <stdexcept>

namespace rurevuru {
namespace {

constexpr int kPageBottom = 28;
const QString kPinType = QStringLiteral("encounter");

template <typename T> T listOr(const WatchMember<StreamValue<T>>& member)
{
    if (!member || !member->state().hasData())
        return T();
    return member->state().data();
}

bool isTextInput(const QObject* object)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(object))
        return !line->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(object))
        return !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(object))
        return !rich->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(object))
        return combo->isEditable();
    return qobject_cast<const QAbstractSpinBox*>(object) != nullptr;
}

std::optional<QString> askedCampaignOf(const Location& location)
{
    const std::optional<QString> asked = location.queryValue(QStringLiteral("campaign"));
    if (!asked || asked->trimmed().isEmpty())
        return std::nullopt;
    return asked->trimmed();
}

std::optional<QString> askedSessionOf(const Location& location)
{
    const std::optional<QString> asked = location.queryValue(QStringLiteral("session"));
    if (!asked || asked->trimmed().isEmpty())
        return std::nullopt;
    return asked->trimmed();
}

} // namespace

CombatScreen::CombatScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent)
{
    setObjectName(QStringLiteral("CombatScreen"));
    setFocusPolicy(Qt::StrongFocus);
    // Made top down, each part inside its final parent: a part made apart and moved in is
    // styled again with everything it holds, at every level it moves (and polished once more
    // before that, as the scroll area measured it).
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new AsyncStateView([this](QWidget* parent) { return buildBody(parent); }, this);
    layout->addWidget(m_view);
    connectActions();
    // Space reaches whichever control has focus; the page looks at every key on its way.
    qApp->installEventFilter(this);

    StateContainer& state = this->container();
    m_encounters.follow(state, encountersProvider, this, [this] { requestRender(); });
    m_campaigns.follow(state, campaignsProvider, this, [this] { requestRender(); });
    m_pins.follow(state, pinsProvider, this, [this] { requestRender(); });
    // Nothing on screen shows these lists: they only have to be at hand for a press, and are
    // read after the page's first view (a long list read at once would hold that turn up).
    afterRoster([this] { makeSidebar(); });
    QTimer::singleShot(0, this, [this] {
        StateContainer& later = this->container();
        m_characters.follow(later, charactersProvider, this, [] {});
        m_members.follow(later, campaignMembersProvider, this, [] {});
        m_npcs.follow(later, npcsProvider, this, [] {});
    });
    m_askedCampaign = askedCampaignOf(location());
    m_askedSession = askedSessionOf(location());
    // Until this page draws, no earlier page's pick stands for it.
    publishShown(std::nullopt);
    renderNow();
}

void CombatScreen::followCounts()
{
    if (!m_counts)
        m_counts.follow(container(), combatantCountsProvider, this, [this] { requestRender(); });
}

CombatScreen::~CombatScreen() = default;

QWidget* CombatScreen::buildBody(QWidget* parent)
{
    auto* scroll = new PageScrollArea(parent);
    scroll->setObjectName(QStringLiteral("combatScroll"));
    usePageScrollBars(scroll);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("combatContent"));
    // The column grows as the log below the roster takes a line or a card joins: only what
    // that uncovers paints, not every card in view.
    content->setAttribute(Qt::WA_StaticContents);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(space::xl, space::xl, space::xl, kPageBottom);
    m_column->setSpacing(space::xl);
    scroll->setWidget(content);

    m_header = new CombatHeader(content);
    m_column->addWidget(m_header);
    m_main = new EncounterMain;
    m_main->setContainer(&container());
    m_area = new EncounterArea(m_main, nullptr, content);
    m_area->setAttribute(Qt::WA_StaticContents);
    m_column->addWidget(m_area);
    m_column->addStretch(1);
    return scroll;
}

void CombatScreen::connectActions()
{
    connect(m_header, &CombatHeader::campaignClicked, this, [this] {
        go(m_scopeCampaign ? QStringLiteral("/campaigns/") + *m_scopeCampaign : QStringLiteral("/campaigns"));
    });
    connect(m_header, &CombatHeader::liveClicked, this, [this] {
        if (m_firstActive)
            openEncounter(*m_firstActive);
    });
    connect(m_header, &CombatHeader::pinClicked, this, [this] {
        if (m_shown)
            togglePin(m_shown->uuid);
    });
    connect(m_header, &CombatHeader::nextTurnClicked, this, &CombatScreen::nextTurn);
    connect(m_header, &CombatHeader::endClicked, this, &CombatScreen::endEncounter);
    connect(m_main, &EncounterMain::addPartyRequested, this, &CombatScreen::addPartyRoster);
}

NoActiveEncounter* CombatScreen::ensureStartCard()
{
    if (m_start)
        return m_start;
    // Made the first time no encounter is on screen: a page opened on a fight never needs it.
    m_start = new NoActiveEncounter;
    m_column->insertWidget(1, m_start);
    const std::vector<QWidget*> above = tabStopsWithin(m_header);
    chainTabStops(above.empty() ? nullptr : above.back(), m_start);
    connect(m_start, &NoActiveEncounter::startRequested, this, &CombatScreen::startEncounter);
    connect(m_start, &NoActiveEncounter::opened, this, &CombatScreen::openEncounter);
    connect(m_start, &NoActiveEncounter::pinToggled, this, &CombatScreen::togglePin);
    return m_start;
}

void CombatScreen::makeSidebar()
{
    // Its widgets are made in a turn of their own, out of sight inside the area it joins: each
    // asks to be polished as it is made, which comes in the next turn, once, as it joins.
    // Made without a parent, they were polished in the application's style first and styled
    // all over again as the sidebar joined. A page gone before that turn takes it along.
    auto* made = new CombatSidebar(m_area);
    made->hide();
    makeSidebarParts(made);
}

void CombatScreen::makeSidebarParts(CombatSidebar* sidebar)
{
    // A card of it a turn, each polished in the turn after it was made, the last as it joins.
    afterRoster([this, sidebar] {
        if (sidebar->makeNextPart())
            makeSidebarParts(sidebar);
        else
            afterRoster([this, sidebar] { joinSidebar(sidebar); });
    });
}

void CombatScreen::afterRoster(std::function<void()> step)
{
    m_steps.push_back(std::move(step));
    scheduleStep();
}

void CombatScreen::scheduleStep()
{
    // One step a turn, and none while the roster makes a card: its cards are what the page
    // opened to show, and two steps in one turn would add up.
    if (m_stepQueued || m_steps.empty())
        return;
    m_stepQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_stepQueued = false;
        if (!m_main->making()) {
            const std::function<void()> step = std::move(m_steps.front());
            m_steps.pop_front();
            step();
        }
        scheduleStep();
    });
}

void CombatScreen::joinSidebar(CombatSidebar* sidebar)
{
    m_sidebar = sidebar;
    m_sidebar->hide();
    m_area->setSidebar(m_sidebar);
    m_sidebar->ensurePolished();
    connect(m_sidebar, &CombatSidebar::opened, this, &CombatScreen::openEncounter);
    connect(m_sidebar, &CombatSidebar::pinToggled, this, &CombatScreen::togglePin);
    connect(m_sidebar, &CombatSidebar::liveClicked, this, [this] {
        m_selected = m_firstActive;
        renderNow();
    });
    connect(m_sidebar->addCard(), &AddCombatantCard::addRequested, this, &CombatScreen::addCustomFoe);
    connect(m_sidebar->logCard(), &CombatLogCard::noteRequested, this, &CombatScreen::addNote);
    connect(m_sidebar->logCard(), &CombatLogCard::downloadRequested, this, &CombatScreen::downloadLog);
    connect(m_sidebar->logCard(), &CombatLogCard::copyRequested, this, &CombatScreen::copyLog);
    connect(m_sidebar->logCard(), &CombatLogCard::saveToSessionRequested, this, &CombatScreen::saveToSession);
    // Filled (its log read and measured line by line) in the turn after, shown in the one
    // after that.
    afterRoster([this] {
        if (!m_followed.isEmpty())
            followLog();
        m_logDelivered = true;
        renderNow();
        afterRoster([this] {
            // Made after the window joined, its controls would come last in Tab's order: they
            // follow the roster's (cards made later go in before them).
            chainTabStops(m_main->lastTabStop(), m_sidebar);
            m_sidebar->show();
        });
    });
}

bool CombatScreen::opening() const
{
    return !m_sidebar || !m_sidebar->isVisibleTo(m_area) || m_main->making() || !m_steps.empty();
}

AppDatabase& CombatScreen::db() const
{
    return container().read(databaseProvider).get();
}

void CombatScreen::routeChanged()
{
    const std::optional<QString> asked = askedCampaignOf(location());
    const std::optional<QString> session = askedSessionOf(location());
    if (asked == m_askedCampaign && session == m_askedSession)
        return;
    // Opened for another campaign: what was chosen for the last one gives way.
    if (asked && asked != m_askedCampaign)
        m_selected.reset();
    m_askedCampaign = asked;
    m_askedSession = session;
    renderNow();
}

void CombatScreen::render()
{
    if (!m_encounters)
        return;
    m_view->show(m_encounters->state(),
                 [this](const std::vector<Encounter>& encounters) { renderData(encounters); });
}

void CombatScreen::renderData(const std::vector<Encounter>& encounters)
{
    const std::vector<EntityPin> pins = listOr(m_pins);
    const CombatDerived d =
        CombatDerived::derive(encounters, listOr(m_campaigns), pins, m_selected, m_askedCampaign);
    // The counts of every encounter (a grouped read of all combatants) show with the start
    // card's saved encounters and in the sidebar: they are read in a step after the page's
    // first view, and the start card shows its saved encounters once they are there.
    if (!m_countsAsked) {
        m_countsAsked = true;
        afterRoster([this] {
            followCounts();
            if (m_start && m_start->isVisibleTo(this))
                renderNow();
        });
    }
    const bool countsKnown = m_counts && m_counts->state().hasData();
    const std::map<QString, std::int64_t> counts = listOr(m_counts);
    m_shown = d.shown;
    m_scopeId = d.scopeId;
    m_scopeCampaign = d.scopeCampaign ? std::optional<QString>(d.scopeCampaign->uuid) : std::nullopt;
    m_firstActive = d.active.empty() ? std::nullopt : std::optional<QString>(d.active.front().uuid);
    publishShown(d.shown ? std::optional<QString>(d.shown->uuid) : std::nullopt);
    followShown(d.shown ? d.shown->uuid : QString());

    m_header->apply(d.campaignName(), d.shown, d.pinned, d.liveAvailable);
    if (m_start)
        m_start->setVisible(!d.shown);
    m_area->setVisible(d.shown.has_value());
    if (!d.shown) {
        ensureStartCard()->apply(countsKnown ? d.others : std::vector<Encounter>(), counts, pins);
        return;
    }
    m_roster = listOr(m_combatants);
    // Most renders come from the encounter's own row (a turn step); the long log is walked
    // again only when it delivered.
    const bool linesChanged = m_logDelivered;
    if (linesChanged)
        m_lines = listOr(m_log);
    m_logDelivered = false;
    m_main->apply(*d.shown, m_roster);
    if (!m_sidebar)
        return;
    m_sidebar->apply(*d.shown, d.others, m_lines, linesChanged, counts, pins);
    m_sidebar->logCard()->setSessionSave(m_askedSession.has_value());
}

void CombatScreen::publishShown(const std::optional<QString>& uuid)
{
    Value<std::optional<QString>>& shown = container().read(combatShownEncounterProvider);
    if (shown.get() != uuid)
        shown.set(uuid);
}

void CombatScreen::followShown(const QString& uuid)
{
    if (uuid == m_followed)
        return;
    m_followed = uuid;
    m_logDelivered = true;
    if (uuid.isEmpty()) {
        m_combatants.reset();
        m_log.reset();
        return;
    }
    m_combatants.follow(container(), combatantsProvider(uuid), this, [this] { requestRender(); });
    // The log shows in the sidebar, made after the page's first view: it is read once that
    // has joined, not in the turn that opens the page.
    if (m_sidebar)
        followLog();
    else
        m_log.reset();
}

void CombatScreen::followLog()
{
    m_logDelivered = true;
    m_log.follow(container(), combatLogProvider(m_followed), this, [this] {
        m_logDelivered = true;
        requestRender();
    });
}

void CombatScreen::startEncounter(const QString& typedName)
{
    QString name = typedName.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Encounter");
    // The start card shows only while nothing is on screen: the page then works for the
    // campaign it was opened for, else the first campaign by name.
    const std::optional<QString> campaign = m_scopeCampaign;
    std::optional<Encounter> created;
    runWrite(this, WriteFailure::snackBar(), [&] {
        AppDatabase& store = db();
        created = store::createEncounter(store, name, campaign);
        store::setActiveEncounter(store, created->uuid);
        store::logCombat(store, created->uuid, combatLine::started());
    });
    // A start that failed half-way still shows what it made.
    if (created) {
        m_selected = created->uuid;
        renderNow();
    }
}

void CombatScreen::endEncounter()
{
    if (!m_shown || !m_shown->isActive)
        return;
    const QString uuid = m_shown->uuid;
    if (runWrite(this, WriteFailure::snackBar(), [&] { store::endEncounter(db(), uuid); })) {
        m_selected.reset();
        renderNow();
    }
}

void CombatScreen::nextTurn()
{
    if (!m_shown || !m_shown->isActive)
        return;
    const QString uuid = m_shown->uuid;
    runWrite(this, WriteFailure::snackBar(), [&] {
        AppDatabase& store = db();
        // Writes are synchronous, so the store already holds every step pressed before this
        // one, even those whose change has not come back to the page yet.
        const std::optional<Encounter> encounter = store::encounterByUuid(store, uuid);
        if (!encounter || !encounter->isActive)
            return;
        const std::optional<TurnStep> step = TurnStep::next(*encounter, store::combatantsOf(store, uuid));
        if (!step)
            return;
        store::updateEncounter(store, uuid, std::nullopt, step->round, step->turnIndex);
        store::logCombat(store, uuid, step->line);
    });
}

void CombatScreen::addPartyRoster()
{
    if (!m_shown || !m_shown->isActive)
        return;
    const Encounter encounter = *m_shown;
    const std::vector<Combatant> roster = m_roster;
    StateContainer& state = container();
    // Read once, as each list stands now; one still loading counts as empty.
    const auto current = [&state](const auto& provider) {
        auto& value = state.read(provider);
        return value.state().hasData() ? value.state().data()
                                       : std::decay_t<decltype(value.state().data())>();
    };
    const PartyRoster::Sources sources{current(charactersProvider), current(campaignMembersProvider),
                                       current(npcsProvider)};
    std::optional<int> added;
    QPointer<CombatScreen> self(this);
    runWrite(this, WriteFailure::snackBar(), [&] {
        added = PartyRoster::add(db(), state.read(platformProvider).random(), encounter, roster, sources);
    });
    if (!self || !added || !m_main->isVisible())
        return;
    showSnackBar(this, *added == 0 ? QStringLiteral("Roster is already in the encounter.")
                                   : QStringLiteral("Added ") + combatantCountText(*added) +
                                         QStringLiteral(" from the roster."));
}

void CombatScreen::addCustomFoe(const CustomFoeInput& input)
{
    if (!m_shown || !m_shown->isActive)
        return;
    const Encounter encounter = *m_shown;
    QString name = input.name.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Foe");
    RandomSource& random = container().read(platformProvider).random();
    const std::optional<std::int64_t> typed = typedWholeNumber(input.initiative);
    const std::int64_t initiative = typed ? *typed : PartyRoster::d20(random);
    const std::int64_t ac = typedWholeNumber(input.ac).value_or(12);
    const std::int64_t hp = typedWholeNumber(input.hp).value_or(7);
    bool added = false;
    runWrite(this, WriteFailure::snackBar(), [&] {
        AppDatabase& store = db();
        store::addCombatant(store, encounter.uuid, name, QStringLiteral("custom"), initiative, ac, hp, hp,
                            input.hidden);
        added = true;
        store::logCombat(store, encounter.uuid,
                         combatLine::joined(encounter.round, name, initiative, hp, hp));
    });
    if (added)
        m_sidebar->addCard()->clearAfterAdd();
}

void CombatScreen::addNote(const QString& trimmedText)
{
    if (!m_shown || trimmedText.isEmpty())
        return;
    const Encounter encounter = *m_shown;
    if (runWrite(this, WriteFailure::snackBar(), [&] {
            store::logCombat(db(), encounter.uuid, combatLine::note(encounter.round, trimmedText));
        }))
        m_sidebar->logCard()->noteField()->setText(QString());
}

void CombatScreen::downloadLog()
{
    if (!m_shown)
        return;
    const QString text = logText(m_lines);
    const QString suggested = combatLogFileName(m_shown->name);
    QPointer<CombatScreen> self(this);
    QPointer<CombatLogCard> card(m_sidebar->logCard());
    FileDialogs& dialogs = container().read(fileDialogsProvider).get();
    // The dialog waits for the user; the page may be gone when it answers.
    const std::optional<QString> path =
        dialogs.saveFile(QStringLiteral("Download combat log"), suggested, {QStringLiteral("txt")});
    if (!self || !path)
        return;
    const bool saved = runWrite(this, WriteFailure::snackBar(), [&] {
        QString reason;
        if (!disk_sync::replaceFile(*path, text.toUtf8(), std::nullopt, &reason))
            throw std::runtime_error("Could not save the combat log: " + reason.toStdString());
    });
    if (saved && card && card->isVisible())
        showSnackBar(this, QStringLiteral("Combat log saved"));
}

void CombatScreen::copyLog()
{
    if (!m_shown)
        return;
    QGuiApplication::clipboard()->setText(logText(m_lines));
    showSnackBar(this, QStringLiteral("Log copied"));
}

void CombatScreen::saveToSession()
{
    if (!m_shown || !m_askedSession)
        return;
    if (m_lines.empty()) {
        showSnackBar(this, QStringLiteral("The log has no lines to save yet."));
        return;
    }
    const QString session = *m_askedSession;
    const QString text = logText(m_lines);
    bool found = false;
    if (!runWrite(this, WriteFailure::snackBar(),
                  [&] { found = store::appendSessionNotes(db(), session, text); }))
        return;
    showSnackBar(this, found ? QStringLiteral("Log saved to session notes")
                             : QStringLiteral("The session this page was opened from no longer exists."));
}

void CombatScreen::togglePin(const QString& encounterUuid)
{
    runWrite(this, WriteFailure::snackBar(), [&] { store::togglePin(db(), kPinType, encounterUuid); });
}

void CombatScreen::openEncounter(const QString& encounterUuid)
{
    m_selected = encounterUuid;
    renderNow();
}

void CombatScreen::showEvent(QShowEvent* event)
{
    RoutePage::showEvent(event);
    // Space works at once: the page takes focus unless one of its controls has it already.
    QWidget* focused = QApplication::focusWidget();
    if (!focused || (focused != this && !isAncestorOf(focused)))
        setFocus(Qt::OtherFocusReason);
}

bool CombatScreen::isTurnKey(QObject* receiver, const QKeyEvent* event) const
{
    if (event->key() != Qt::Key_Space || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // Without a live fight there is no turn to step: a focused button keeps its Space.
    if (!m_shown || !m_shown->isActive)
        return false;
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return false;
    return !isTextInput(widget);
}

bool CombatScreen::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return RoutePage::eventFilter(watched, event);
    if (!isTurnKey(watched, static_cast<QKeyEvent*>(event)))
        return RoutePage::eventFilter(watched, event);
    // A focused button or check box would press itself on Space: the key is the turn's,
    // from the override that claims it to the release, and each held-down repeat steps.
    if (type == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (type == QEvent::KeyPress)
        nextTurn();
    return true;
}

} // namespace rurevuru

#include "moc_combat_screen.cpp"
