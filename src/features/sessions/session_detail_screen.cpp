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
    m_timer.follow(state, pinsTimerProvider, this, [this] { onTimerChanged(); });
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
    renderNow();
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
    m_notFound = new QWidget;
    m_notFound->setObjectName(QStringLiteral("sessionNotFound"));
    auto* text = new TextLabel(QStringLiteral("Session not found"), TextRole::BodyLarge);
    text->setAlignment(Qt::AlignHCenter);
    auto* back = appButton(QStringLiteral("Back to calendar"), {.variant = ButtonVariant::Outlined});
    back->setObjectName(QStringLiteral("notFoundBack"));
    connect(back, &QPushButton::clicked, this, [this] { go(QStringLiteral("/calendar")); });
    auto* column = new QVBoxLayout(m_notFound);
    column->setSpacing(space::lg);
    column->addStretch(1);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addWidget(back, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return m_notFound;
}

QWidget* SessionDetailScreen::slotWidget(SessionToolSlot slot)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("sessionToolSlot%1").arg(int(slot)));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(space::xl);
    box->hide(); // until a tool's card stands in it
    m_slots[std::size_t(slot)] = box;
    return box;
}

QWidget* SessionDetailScreen::buildBody()
{
    m_header = new SessionHeader;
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
    m_timerCard = new TableTimerCard(*m_timer, m_state);
    m_safetyCard = new SafetyToolsCard(*this);
    m_toolCards.push_back(m_safetyCard);

    auto* notesBlock = new QWidget;
    notesBlock->setObjectName(QStringLiteral("sessionNotesBlock"));
    auto* columns = new SheetColumnsLayout(kNotesBesideFrom, 3, 2, notesBlock);
    // The notes card comes with the tools, below the first view.
    m_notesSlot = new QWidget;
    m_notesSlot->setObjectName(QStringLiteral("sessionNotesSlot"));
    (new QVBoxLayout(m_notesSlot))->setContentsMargins(0, 0, 0, 0);
    m_notesSlot->hide();
    columns->addWidget(m_notesSlot);
    columns->addWidget(slotWidget(SessionToolSlot::starsWishes));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    notesBlock->setSizePolicy(policy);

    m_closing = captionText(QString(), QStringLiteral("sessionClosing"));

    auto* content = new QWidget;
    auto* page = new QVBoxLayout(content);
    page->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    page->setSpacing(space::xl);
    page->addWidget(m_header);
    page->addWidget(m_timerCard);
    page->addWidget(m_safetyCard);
    page->addWidget(slotWidget(SessionToolSlot::polls));
    page->addWidget(slotWidget(SessionToolSlot::gifts));
    page->addWidget(notesBlock);
    page->addWidget(slotWidget(SessionToolSlot::links));
    page->addWidget(slotWidget(SessionToolSlot::handouts));
    page->addWidget(slotWidget(SessionToolSlot::related));
    page->addWidget(m_closing);
    page->addStretch(1);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("sessionScroll"));
    usePageScrollBars(m_scroll);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidget(content);
    m_scroll->hide();
    return m_scroll;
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
    if (event->type() == QEvent::Paint && watched == m_scroll->widget()) {
        watched->removeEventFilter(this);
        makeToolsLater();
    }
    return RoutePage::eventFilter(watched, event);
}

void SessionDetailScreen::makeToolsLater()
{
    QTimer::singleShot(0, this, [this] {
        if (makeNextTool())
            makeToolsLater();
    });
}

bool SessionDetailScreen::makeNextTool()
{
    if (toolsMade())
        return false;
    QWidget* made = nullptr;
    switch (m_nextTool++) {
    case 0:
        made = m_pollsCard = new PollsCard(*this, toolSlot(SessionToolSlot::polls));
        placeCard(SessionToolSlot::polls, m_pollsCard);
        break;
    case 1:
        made = m_giftsCard = new GiftsCard(*this, toolSlot(SessionToolSlot::gifts));
        placeCard(SessionToolSlot::gifts, m_giftsCard);
        break;
    case 2:
        m_notesCard = new SessionNotesCard(*this, m_notesSlot);
        m_notesSlot->layout()->addWidget(m_notesCard);
        m_notesSlot->show();
        return true;
    case 3:
        made = m_starsCard =
            new StarsWishesCard(*this, [this] { return author(); }, toolSlot(SessionToolSlot::starsWishes));
        placeCard(SessionToolSlot::starsWishes, m_starsCard);
        break;
    case 4:
        made = m_linksCard = new LinkedReferencesCard(*this, toolSlot(SessionToolSlot::links));
        placeCard(SessionToolSlot::links, m_linksCard);
        joinSearchRows(m_giftsCard->searchRow(), m_linksCard->searchRow());
        break;
    case 5: {
        const Platform& platform = container().read(platformProvider);
        made = m_handoutsCard = new HandoutsCard(
            *this,
            {[this]() -> FileDialogs& { return container().read(fileDialogsProvider).get(); }, platform.folder(),
             platform.clock()},
            toolSlot(SessionToolSlot::handouts));
        placeCard(SessionToolSlot::handouts, m_handoutsCard);
        break;
    }
    default:
        made = m_relatedCard = new RelatedCard(*this, toolSlot(SessionToolSlot::related));
        placeCard(SessionToolSlot::related, m_relatedCard);
        break;
    }
    // Drawn now, with the page's last render: the cards made before it are up to date.
    if (m_session && m_toolCards.back() == dynamic_cast<SessionToolCard*>(made))
        renderToolCards(*m_session, campaignOf(*m_session), m_toolCards.size() - 1);
    if (toolsMade())
        chainTools();
    return !toolsMade();
}

void SessionDetailScreen::finishTools()
{
    if (toolsMade())
        return;
    m_scroll->widget()->removeEventFilter(this);
    while (makeNextTool()) {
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
