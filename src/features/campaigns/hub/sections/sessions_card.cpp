/*
 * Shows the sessions of one campaign, with a line for open Stars & Wishes requests, an empty state
 * and an error box. Each change of the watched session list leads to render(), which deals with
 * errors and missing data and passes a delivered list to renderSessions() to be filtered, sorted
 * and shown. With rowsLater set, a longer list is held back until releaseRows() is called,
 * repeatedly if need be. Actions on a row either navigate or, after a confirmation, write to the
 * store.
 */
#include "features/campaigns/hub/sections/sessions_card.h"

#include "data/store/calendar_sessions.h"
#include "features/campaigns/hub/sections/sessions_table.h"
#include "state/calendar_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/write_failure.h"
#include "widgets/admin_empty.h"
#include "widgets/app_button.h"
#include "widgets/app_confirm.h"
#include "widgets/section_card.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace rurevuru {

namespace {

// How many sessions a card shows at once even when its rows may come later: a row costs
// about a millisecond to make, style and place.
constexpr std::size_t kRowsAtOnce = 2;

} // namespace

SessionsCard::SessionsCard(StateContainer& container, const QString& campaignUuid, Navigate navigate,
                           QWidget* parent, bool rowsLater)
    : QWidget(parent), m_container(container), m_uuid(campaignUuid), m_navigate(std::move(navigate)),
      m_rowsLater(rowsLater)
{
    setObjectName(QStringLiteral("sessionsCard"));
    // The card joins this widget while its body is still empty, and the body's parts are made
    // inside it: a part moved in after it was made is styled again at every level it moves.
    auto* calendar = appButton(QStringLiteral("Calendar"),
                               {.size = ButtonSize::Small, .icon = IconId("calendar"), .iconSize = 14});
    calendar->setObjectName(QStringLiteral("sessionsCalendar"));
    // The path is built at the click from m_uuid; the Schedule button below leads to the same
    // place.
    connect(calendar, &QPushButton::clicked, this, [this] { m_navigate(calendarPath(m_uuid)); });
    auto* body = new QWidget;
    auto* card =
        new SectionCard(QStringLiteral("Sessions"),
                        QStringLiteral("Session logs with summary, recap, Stars & Wishes, and linked "
                                       "characters, NPCs, and items."),
                        body, calendar, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);

    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_starsLine = new QLabel(body);
    m_starsLine->setObjectName(QStringLiteral("starsWishesLine"));
    m_starsLine->setTextFormat(Qt::RichText);
    m_starsLine->setWordWrap(true);
    m_starsLine->setFont(roleFont(TypeRole::Body));
    m_starsLine->setContentsMargins(space::xl, space::lg, space::xl, 0);
    column->addWidget(m_starsLine);
    // The table is made with the first rows it shows.
    m_body = body;
    auto* schedule = appButton(QStringLiteral("Schedule session"),
                               {.variant = ButtonVariant::Filled, .size = ButtonSize::Small});
    schedule->setObjectName(QStringLiteral("scheduleSession"));
    connect(schedule, &QPushButton::clicked, this, [this] { m_navigate(calendarPath(m_uuid)); });
    m_empty =
        new AdminEmpty({}, QString(),
                       QStringLiteral("No sessions yet. Schedule one on the calendar, then open Session "
                                      "notes to write the log and link people or loot."),
                       schedule, body);
    column->addWidget(m_empty);
    m_errorBox = new QWidget(body);
    m_error = new TextLabel(QString(), TextRole::BodyMedium, m_errorBox);
    m_error->setObjectName(QStringLiteral("sessionsError"));
    m_error->setColorToken(&AppTokens::destructive);
    m_error->setWordWrap(true);
    auto* errorColumn = new QVBoxLayout(m_errorBox);
    errorColumn->setContentsMargins(16, 12, 16, 16);
    errorColumn->addWidget(m_error);
    // Hidden until render() has an error to show.
    m_errorBox->hide();
    column->addWidget(m_errorBox);

    // The watch has to be set before render() is called, since render() returns at once without
    // it. The direct call shows the state as it stands, without waiting for a change.
    m_watch.follow(container, sessionsProvider, this, [this] { render(); });
    render();
}

// An empty role counts as the owner, and case does not matter: "OWNER" passes, "Player" does not.
bool SessionsCard::isOwnerRole(const QString& role)
{
    return (role.isEmpty() ? QStringLiteral("Owner") : role).toLower() == QLatin1String("owner");
}

// The encoding keeps characters such as "&" or "#" from ending the scope value early. Its result
// is plain ASCII, so reading it as Latin-1 loses nothing.
QString SessionsCard::calendarPath(const QString& campaignUuid)
{
    return QStringLiteral("/calendar?scope=") + QString::fromLatin1(QUrl::toPercentEncoding(campaignUuid));
}

void SessionsCard::setRole(const QString& role)
{
    const bool owner = isOwnerRole(role);
    // Only the step between owner and non-owner matters to the rows; a change from one other role
    // to another draws nothing anew.
    if (owner == m_isOwner)
        return;
    m_isOwner = owner;
    render();
}

// Creates the table on first use, so a card without sessions to show does without one. Other
// methods test m_table for null where they must not create it.
SessionsTable* SessionsCard::table()
{
    if (m_table == nullptr) {
        m_table = new SessionsTable([this](const CalendarSession& s) { openSessionNotes(s); },
                                    [this](const CalendarSession& s) { promptStars(s); },
                                    [this](const CalendarSession& s) { cancelStars(s); }, m_body);
        // Below the Stars & Wishes line, above the empty state.
        static_cast<QBoxLayout*>(m_body->layout())->insertWidget(1, m_table);
    }
    return m_table;
}

// Rows can be outstanding in two ways: the card holds back the whole list, or the table exists but
// shows only part of it.
bool SessionsCard::rowsWaiting() const
{
    return m_rowsHeld || (m_table != nullptr && m_table->partial());
}

// Call it again for as long as it returns true. With ten sessions held and a count of 4, the first
// call renders with a limit of 4 and the second raises the limit to 8 and asks the table for 4
// more. Clearing m_rowsLater first matters, because render() would otherwise hold the rows back
// again.
bool SessionsCard::releaseRows(std::size_t count)
{
    m_rowsLater = false;
    if (m_rowsHeld) {
        m_rowsHeld = false;
        m_rowLimit = count;
        render();
    } else if (m_table != nullptr && m_table->partial()) {
        // Compares by subtraction before adding, so a large count ends at kAllRows instead of
        // overflowing.
        m_rowLimit = m_rowLimit > kAllRows - count ? kAllRows : m_rowLimit + count;
        m_table->showMore(count);
    }
    if (rowsWaiting())
        return true;
    // Whole: later deliveries show every row.
    m_rowLimit = kAllRows;
    return false;
}

void SessionsCard::render()
{
    // Covers a call made before the constructor has set up the watch.
    if (!m_watch)
        return;
    // A list that failed says why, never "No sessions yet": with nothing delivered the
    // error stands alone, after an earlier delivery it shows below the sessions it had.
    const AsyncState<std::vector<CalendarSession>>& state = m_watch->state();
    const QString error = state.hasError() ? state.error() : QString();
    // Sets the text only when it differs, which spares the label needless layout work.
    if (m_error->text() != error)
        m_error->setText(error);
    m_errorBox->setVisible(!error.isEmpty());
    // Nothing has been delivered yet. The empty state shows unless there is an error, and a table
    // left from before is hidden rather than created.
    if (!state.latest()) {
        m_starsLine->hide();
        if (m_table != nullptr)
            m_table->hide();
        m_empty->setVisible(error.isEmpty());
        return;
    }
    renderSessions(*state.latest());
}

void SessionsCard::renderSessions(const std::vector<CalendarSession>& all)
{
    std::vector<CalendarSession> sessions;
    for (const CalendarSession& session : all) {
        if (session.campaignUuid == m_uuid)
            sessions.push_back(session);
    }
    // Latest start first. The stable sort keeps sessions with the same start in the order they
    // were delivered.
    std::stable_sort(
        sessions.begin(), sessions.end(),
        [](const CalendarSession& a, const CalendarSession& b) { return b.startsAt < a.startsAt; });
    m_sessions = std::move(sessions);
    // Two sessions are shown at once even with m_rowsLater set; three or more are held.
    m_rowsHeld = m_rowsLater && m_sessions.size() > kRowsAtOnce;
    if (m_rowsHeld) {
        // Neither the rows nor "No sessions yet" until they are released.
        m_starsLine->hide();
        if (m_table != nullptr)
            m_table->hide();
        m_empty->hide();
        return;
    }
    renderStarsLine();
    m_empty->setVisible(m_sessions.empty());
    // With no sessions and no table there is nothing left to do. If a table exists, it goes on to
    // be hidden and given the empty list, so that it keeps no old rows.
    if (m_sessions.empty() && m_table == nullptr)
        return;
    table()->setVisible(!m_sessions.empty());
    m_table->setSessions(m_sessions, m_isOwner, m_rowLimit);
}

// Names each session whose prompt is open. The theme colours are written into the HTML itself, so
// the text has to be built again when the theme changes. Titles are escaped, so one containing
// "<b>" appears as typed and is not read as markup.
void SessionsCard::renderStarsLine()
{
    const AppTokens& tokens = tokensFor(this);
    QStringList titles;
    for (const CalendarSession& session : m_sessions) {
        if (session.starsWishesPrompted) {
            titles.append(QStringLiteral("<span style=\"font-weight:600;color:%1\">%2</span>")
                              .arg(tokens.primary.name(), session.title.toHtmlEscaped()));
        }
    }
    m_starsLine->setVisible(!titles.isEmpty());
    // Both values go into a single arg() call, which replaces them in one pass; a title containing
    // "%1" is therefore not filled in by mistake.
    m_starsLine->setText(
        QStringLiteral("<span style=\"color:%1;line-height:140%\">You’re asked to share Stars "
                       "&amp; Wishes for %2.</span>")
            .arg(tokens.mutedForeground.name(), titles.join(QStringLiteral(", "))));
}

// Only the stars line is rebuilt here, because its colours are fixed in its text.
void SessionsCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        renderStarsLine();
}

void SessionsCard::openSessionNotes(const CalendarSession& session)
{
    m_navigate(QStringLiteral("/calendar/sessions/") + session.uuid);
}

// Both dialogs end here, with true to ask the party and false to withdraw the request. It changes
// neither m_sessions nor the table itself.
void SessionsCard::writePrompt(const CalendarSession& session, bool prompted)
{
    // The user confirmed the change; the table keeps showing the stored state when it fails.
    runWrite(this, WriteFailure::snackBar(), [&] {
        store::updateSession(m_container.read(databaseProvider).get(), session.id, session.uuid, prompted);
    });
}

// The question differs for a session already prompted, but a yes writes the same true in either
// case.
void SessionsCard::promptStars(const CalendarSession& session)
{
    const QString question =
        session.starsWishesPrompted
            ? QStringLiteral("Send another notification asking the party for Stars and Wishes?")
            : QStringLiteral("Notify the party to add Stars and Wishes for this session?");
    // The answer may come after the card is gone; the QPointer is null by then and the answer is
    // dropped. The session is captured by value, since the reference passed in need not last until
    // the answer.
    QPointer<SessionsCard> self(this);
    showAppConfirm(this, question, [self, session](bool yes) {
        if (self && yes)
            self->writePrompt(session, true);
    });
}

void SessionsCard::cancelStars(const CalendarSession& session)
{
    // Guarded in the same way as promptStars(): a card that no longer exists, or a no, leaves the
    // store untouched.
    QPointer<SessionsCard> self(this);
    showAppConfirm(
        this,
        QStringLiteral("Cancel the Stars & Wishes ask? Existing replies stay; players will no longer be "
                       "prompted."),
        [self, session](bool yes) {
            if (self && yes)
                self->writePrompt(session, false);
        });
}

} // namespace rurevuru

#include "moc_sessions_card.cpp"
