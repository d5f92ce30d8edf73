#include "features/sessions/session_detail_screen.h"

#include "features/calendar/calendar_screen_state.h"
#include "features/characters/sheet/sheet_columns_layout.h"
#include "features/sessions/catalog_search_row.h"
#include "features/sessions/gifts_card.h"
#include "features/sessions/handouts_card.h"
#include "features/sessions/linked_references_card.h"
#include "features/sessions/polls_card.h"
#include "features/sessions/related_card.h"
#include "features/sessions/safety_tools_card.h"
#include "features/sessions/session_header.h"
#include "features/sessions/session_notes_card.h"
#include "features/sessions/session_tools.h"
#include "features/sessions/stars_wishes_card.h"
#include "features/sessions/table_timer_card.h"
#include "platform/clock.h"
#include "platform/file_dialogs.h"
#include "platform/timer_source.h"
#include "state/calendar_providers.h"
#include "state/campaign_providers.h"
#include "state/character_providers.h"
#include "state/platform.h"
#include "state/session_providers.h"
#include "state/session_seams.h"
#include "state/shell_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "ui/write_failure.h"
#include "widgets/app_button.h"
#include "widgets/page_scroll_area.h"
#include "widgets/page_scroll_bar.h"
#include "widgets/tab_chain.h"

#include <QBoxLayout>
#include <QLocale>
#include <QEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace rurevuru {

namespace {

QLocale usLocale()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

// A list still loading or failed counts as empty on this page.
template <typename T> const std::vector<T>& listOf(const WatchMember<StreamValue<std::vector<T>>>& member)
{
    static const std::vector<T> none;
    return member && member->state().hasData() ? member->state().data() : none;
}

QString encodedSegment(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

SessionDetailScreen::SessionDetailScreen(StateContainer& container, PageRoute route, QWidget* parent)
    : RoutePage(container, std::move(route), parent)
{
    setObjectName(QStringLiteral("SessionDetailScreen"));
    StateContainer& state = this->container();
    // Made, styled and shown in the click's turn, the first view took more than a frame: made
    // out of sight, it is styled, laid out, its texts shaped and shown in turns of its own
    // while the page before stays. The safety tools and the page's first fill come in a turn
    // of their own after it is styled (makeNextPart).
    openInStepsLaidOut();
    m_timer.follow(state, pinsTimerProvider, this, [this] { onTimerChanged(); });
    // Made top down, each part inside its final parent: a part put into another later is
    // styled again with everything it holds.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildNotFound());
    layout->addWidget(buildBody());
    // The tools stand below the first view: they are made once it has painted.
    m_scroll->widget()->installEventFilter(this);
    // Whatever the user scrolls to is there when reached.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { finishTools(); });

    m_sessions.follow(state, sessionsProvider, this, [this] { requestRender(); });
    m_campaigns.follow(state, campaignsProvider, this, [this] { requestRender(); });
    m_members.follow(state, campaignMembersProvider, this, [this] { requestRender(); });
    m_characters.follow(state, charactersProvider, this, [this] { requestRender(); });
    m_npcs.follow(state, npcsProvider, this, [this] { requestRender(); });
}

SessionDetailScreen::~SessionDetailScreen() = default;

QString SessionDetailScreen::uuid() const
{
    return params().uuid.value_or(QString());
}

bool SessionDetailScreen::isShowingSession() const
{
    return !m_scroll->isHidden();
}

QWidget* SessionDetailScreen::buildNotFound()
{
    m_notFound = new QWidget(this);
    m_notFound->setObjectName(QStringLiteral("sessionNotFound"));
    auto* column = new QVBoxLayout(m_notFound);
    auto* text = new TextLabel(QStringLiteral("Session not found"), TextRole::BodyLarge, m_notFound);
    text->setAlignment(Qt::AlignHCenter);
    auto* back = appButton(QStringLiteral("Back to calendar"), {.variant = ButtonVariant::Outlined});
    back->setParent(m_notFound);
    back->setObjectName(QStringLiteral("notFoundBack"));
    connect(back, &QPushButton::clicked, this, [this] { go(QStringLiteral("/calendar")); });
    column->setSpacing(space::lg);
    column->addStretch(1);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addWidget(back, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return m_notFound;
}

QWidget* SessionDetailScreen::slotWidget(SessionToolSlot slot, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("sessionToolSlot%1").arg(int(slot)));
    box->hide(); // until a tool's card stands in it
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(space::xl);
    m_slots[std::size_t(slot)] = box;
    return box;
}

QWidget* SessionDetailScreen::buildBody()
{
    m_scroll = new PageScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("sessionScroll"));
    m_scroll->hide();
    usePageScrollBars(m_scroll);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    m_scroll->setWidget(content); // while it is empty
    auto* page = new QVBoxLayout(content);
    page->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    page->setSpacing(space::xl);

    m_header = new SessionHeader(content);
    page->addWidget(m_header);
    connect(m_header, &SessionHeader::backRequested, this, [this] { go(QStringLiteral("/calendar")); });
    connect(m_header, &SessionHeader::campaignRequested, this, [this] {
        if (m_session && m_session->campaignUuid)
            go(QStringLiteral("/campaigns/") + encodedSegment(*m_session->campaignUuid));
    });
    // Combat from a session is combat for that session's campaign, and its log can be saved
    // into the session's notes.
    connect(m_header, &SessionHeader::combatRequested, this, [this] {
        if (!m_session) {
            go(QStringLiteral("/combat"));
            return;
        }
        Location combat{QStringLiteral("/combat"), {}};
        if (m_session->campaignUuid && !m_session->campaignUuid->trimmed().isEmpty())
            combat.query.append({QStringLiteral("campaign"), *m_session->campaignUuid});
        combat.query.append({QStringLiteral("session"), m_session->uuid});
        go(combat.toString());
    });
    m_timerCard = new TableTimerCard(*m_timer, m_state, content);
    page->addWidget(m_timerCard);
    page->addWidget(slotWidget(SessionToolSlot::polls, content));
    page->addWidget(slotWidget(SessionToolSlot::gifts, content));

    auto* notesBlock = new QWidget(content);
    notesBlock->setObjectName(QStringLiteral("sessionNotesBlock"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    notesBlock->setSizePolicy(policy);
    page->addWidget(notesBlock);
    auto* columns = new SheetColumnsLayout(kNotesBesideFrom, 3, 2, notesBlock);
    // The notes card comes with the tools, below the first view.
    m_notesSlot = new QWidget(notesBlock);
    m_notesSlot->setObjectName(QStringLiteral("sessionNotesSlot"));
    m_notesSlot->hide();
    (new QVBoxLayout(m_notesSlot))->setContentsMargins(0, 0, 0, 0);
    columns->addWidget(m_notesSlot);
    columns->addWidget(slotWidget(SessionToolSlot::starsWishes, notesBlock));

    page->addWidget(slotWidget(SessionToolSlot::links, content));
    page->addWidget(slotWidget(SessionToolSlot::handouts, content));
    page->addWidget(slotWidget(SessionToolSlot::related, content));
    m_closing = captionText(QString(), QStringLiteral("sessionClosing"));
    page->addWidget(m_closing);
    page->addStretch(1);
    return m_scroll;
}

bool SessionDetailScreen::makeNextPart()
{
    if (m_safetyCard != nullptr)
        return false;
    // Made with the rest of the page, the safety tools were half of the click's turn.
    QWidget* content = m_scroll->widget();
    auto* column = static_cast<QBoxLayout*>(content->layout());
    m_safetyCard = new SafetyToolsCard(*this, content);
    column->insertWidget(column->indexOf(m_timerCard) + 1, m_safetyCard);
    // On screen already, the page shows it now rather than a turn later; out of sight, showing
    // it would lay it out and style it in this turn.
    if (isVisible())
        m_safetyCard->show();
    m_toolCards.insert(m_toolCards.begin(), m_safetyCard);
    // Made after the page's other parts, it would come last in Tab's order.
    const std::vector<QWidget*> timerStops = tabStopsWithin(m_timerCard);
    chainTabStops(timerStops.empty() ? nullptr : timerStops.back(), m_safetyCard);
    // The page's first fill, every part of its first view there; out of sight beneath the
    // page it replaces, it fills all the same, since it shows next.
    renderNow();
    renderAhead();
    return true;
}

void SessionDetailScreen::finishFirstView()
{
    while (makeNextPart()) {
    }
}

void SessionDetailScreen::showEvent(QShowEvent* event)
{
    // A page shown without the turns of its opening (the first page of a start, one beneath
    // brought back, a visit overtaken by another) makes what it left for them now.
    finishFirstView();
    RoutePage::showEvent(event);
}

void SessionDetailScreen::placeToolCard(SessionToolSlot slot, QWidget* card)
{
    placeCard(slot, card);
    requestRender();
}

void SessionDetailScreen::placeCard(SessionToolSlot slot, QWidget* card)
{
    QWidget* box = m_slots[std::size_t(slot)];
    box->layout()->addWidget(card);
    box->show();
    if (auto* tool = dynamic_cast<SessionToolCard*>(card))
        m_toolCards.push_back(tool);
}

bool SessionDetailScreen::eventFilter(QObject* watched, QEvent* event)
{
    // A paint while the page is out of sight is its layout made ahead, not its first frame.
    if (event->type() == QEvent::Paint && watched == m_scroll->widget() && isVisible()) {
        watched->removeEventFilter(this);
        makeToolsLater();
    }
    return RoutePage::eventFilter(watched, event);
}

void SessionDetailScreen::makeToolsLater()
{
    QTimer::singleShot(0, this, [this] {
        if (stepTools())
            makeToolsLater();
    });
}

bool SessionDetailScreen::stepTools()
{
    if (toolsMade())
        return false;
    // A card takes three turns: made in its hidden slot, styled, then shown and drawn. Made,
    // styled and laid out in one, each took about a frame's time.
    if (m_madeBox == nullptr) {
        makeNextTool();
        return true;
    }
    if (!m_madeStyled) {
        m_madeCard->ensurePolished();
        m_madeStyled = true;
        return true;
    }
    showMadeTool();
    return !toolsMade();
}

void SessionDetailScreen::makeNextTool()
{
    QWidget* box = nullptr;
    QWidget* made = nullptr;
    switch (m_nextTool++) {
    case 0:
        box = toolSlot(SessionToolSlot::polls);
        made = m_pollsCard = new PollsCard(*this, box);
        break;
    case 1:
        box = toolSlot(SessionToolSlot::gifts);
        made = m_giftsCard = new GiftsCard(*this, box);
        break;
    case 2:
        box = m_notesSlot;
        made = m_notesCard = new SessionNotesCard(*this, box);
        break;
    case 3:
        box = toolSlot(SessionToolSlot::starsWishes);
        made = m_starsCard = new StarsWishesCard(*this, [this] { return author(); }, box);
        break;
    case 4:
        box = toolSlot(SessionToolSlot::links);
        made = m_linksCard = new LinkedReferencesCard(*this, box);
        joinSearchRows(m_giftsCard->searchRow(), m_linksCard->searchRow());
        break;
    case 5: {
        const Platform& platform = container().read(platformProvider);
        box = toolSlot(SessionToolSlot::handouts);
        made = m_handoutsCard = new HandoutsCard(
            *this,
            {[this]() -> FileDialogs& { return container().read(fileDialogsProvider).get(); }, platform.folder(),
             platform.clock()},
            box);
        break;
    }
    default:
        box = toolSlot(SessionToolSlot::related);
        made = m_relatedCard = new RelatedCard(*this, box);
        break;
    }
    box->layout()->addWidget(made);
    m_madeBox = box;
    m_madeCard = made;
    m_madeStyled = false;
}

void SessionDetailScreen::showMadeTool()
{
    QWidget* made = std::exchange(m_madeCard, nullptr);
    std::exchange(m_madeBox, nullptr)->show();
    if (auto* tool = dynamic_cast<SessionToolCard*>(made)) {
        m_toolCards.push_back(tool);
        // Drawn now, with the page's last render: the cards shown before it are up to date.
        if (m_session)
            renderToolCards(*m_session, campaignOf(*m_session), m_toolCards.size() - 1);
    }
    if (toolsMade())
        chainTools();
}

void SessionDetailScreen::finishTools()
{
    if (toolsMade())
        return;
    finishFirstView();
    m_scroll->widget()->removeEventFilter(this);
    while (stepTools()) {
    }
}

void SessionDetailScreen::chainTools()
{
    const std::vector<QWidget*> before = tabStopsWithin(m_safetyCard);
    QWidget* last = before.empty() ? nullptr : before.back();
    for (QWidget* part : std::initializer_list<QWidget*>{m_pollsCard, m_giftsCard, m_notesCard, m_starsCard,
                                                          m_linksCard, m_handoutsCard, m_relatedCard})
        last = chainTabStops(last, part);
}

void SessionDetailScreen::joinSearchRows(CatalogSearchRow* first, CatalogSearchRow* second)
{
    m_state.bind(SessionField::catalogQuery, first->queryField());
    second->setQuery(m_state.text(SessionField::catalogQuery));
    first->setKind(m_state.catalogKind);
    second->setKind(m_state.catalogKind);
    // The row typed in keeps its caret; the other only takes the text.
    connect(first, &CatalogSearchRow::queryEdited, second, &CatalogSearchRow::setQuery);
    connect(second, &CatalogSearchRow::queryEdited, this,
            [this](const QString& query) { m_state.setText(SessionField::catalogQuery, query); });
    for (CatalogSearchRow* row : {first, second}) {
        connect(row, &CatalogSearchRow::kindChosen, this, [this, first, second](const QString& kind) {
            m_state.catalogKind = kind;
            first->setKind(kind);
            second->setKind(kind);
        });
        connect(row, &CatalogSearchRow::searchRequested, this, [this] {
            go(SessionTools::catalogSearchLocation(m_state.text(SessionField::catalogQuery)));
        });
    }
}

QString SessionDetailScreen::author() const
{
    const std::optional<LocalUser> user = container().read(authProvider).user();
    return user ? user->displayName() : QStringLiteral("You");
}

void SessionDetailScreen::routeChanged()
{
    // Another session takes the page: its fields are filled afresh from the new row.
    m_state.dehydrate();
    m_decoded = false;
    renderNow();
}

void SessionDetailScreen::render()
{
    const QString id = uuid();
    const CalendarSession* found = nullptr;
    for (const CalendarSession& session : listOf(m_sessions)) {
        if (session.uuid == id) {
            found = &session;
            break;
        }
    }
    m_notFound->setVisible(found == nullptr);
    m_scroll->setVisible(found != nullptr);
    if (!found) {
        m_session.reset();
        return;
    }
    m_session = *found;
    if (!m_decoded || found->linksJson != m_decodedFrom) {
        m_meta = SessionDetailScreenState::metaOf(*found);
        m_decodedFrom = found->linksJson;
        m_decoded = true;
    }
    m_state.hydrate(*found, m_meta);
    renderSession(*found);
    ensureRepaintTimer();
}

std::optional<Campaign> SessionDetailScreen::campaignOf(const CalendarSession& session) const
{
    if (session.campaignUuid) {
        for (const Campaign& each : listOf(m_campaigns)) {
            if (each.uuid == *session.campaignUuid)
                return each;
        }
    }
    return std::nullopt;
}

void SessionDetailScreen::renderToolCards(const CalendarSession& session,
                                          const std::optional<Campaign>& campaign, std::size_t from)
{
    if (from >= m_toolCards.size())
        return;
    const std::vector<Character> party =
        SessionDetailScreenState::partyOf(session, listOf(m_members), listOf(m_characters));
    const SessionView view{session, campaign, party, listOf(m_npcs), m_meta};
    for (std::size_t i = from; i < m_toolCards.size(); ++i)
        m_toolCards[i]->render(view);
}

void SessionDetailScreen::renderSession(const CalendarSession& session)
{
    const std::optional<Campaign> campaign = campaignOf(session);
    const QLocale locale = usLocale();
    const QDateTime start = localStart(session);
    m_header->setContent(locale.toString(start, QStringLiteral("ddd, MMM d, yyyy · h:mm AP")),
                         campaign ? campaign->name : QString(), campaign.has_value());
    m_timerCard->refresh();
    renderToolCards(session, campaign, 0);
    QString closing =
        QStringLiteral("Scheduled ") + locale.toString(start, QStringLiteral("MMM d, yyyy h:mm AP"));
    if (!session.location.trimmed().isEmpty())
        closing += QStringLiteral(" · ") + session.location;
    m_closing->setText(closing);
}

void SessionDetailScreen::ensureRepaintTimer()
{
    if (m_repaint)
        return;
    m_repaint = container().read(sessionSeamsProvider).timers().periodic();
    m_repaint->start(kRepaint, [this] {
        if (isVisible() && m_timer->get().running)
            m_timerCard->refreshTime();
    });
}

void SessionDetailScreen::onTimerChanged()
{
    // The tick only moves the time; beneath another page the card catches up on its return.
    if (!isVisible()) {
        requestRender();
        return;
    }
    m_timerCard->refresh();
}

bool SessionDetailScreen::persist(std::optional<bool> starsPrompted)
{
    if (!m_session)
        return false;
    QString written;
    const bool ok = runWrite(this, WriteFailure::nothing(), [&] {
        written =
            m_state.persist(container().read(databaseProvider).get(), *m_session, m_meta, starsPrompted);
    });
    if (ok) {
        m_decodedFrom = written;
        return true;
    }
    // What the store refused is not kept: the document goes back to the stored row.
    m_meta = SessionDetailScreenState::metaOf(*m_session);
    m_decodedFrom = m_session->linksJson;
    requestRender();
    return false;
}

QString SessionDetailScreen::actionTime() const
{
    return container().read(platformProvider).clock().localNow().toIso();
}

} // namespace rurevuru

#include "moc_session_detail_screen.cpp"
