/*
 * Lays a campaign's sessions out as table rows and passes clicks on their buttons to three
 * callbacks, leaving the sessions themselves unchanged. setSessions() boils its input down to a
 * list of strings and starts over only when that list differs from the last one. makeRows() then
 * carries on from the end of m_rows up to a limit, and showMore() raises that limit later. Between
 * calls m_rows therefore holds the rows of the first sessions in m_sessions, which partial()
 * counts on.
 */
#include "features/campaigns/hub/sections/sessions_table.h"

#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/admin_table_cells.h"
#include "widgets/app_button.h"
#include "widgets/page_helpers.h"
#include "widgets/wrap_layout.h"

#include <QDateTime>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

SessionsTable::SessionsTable(Action onNotes, Action onPrompt, Action onCancel, QWidget* parent)
    : QWidget(parent), m_onNotes(std::move(onNotes)), m_onPrompt(std::move(onPrompt)),
      m_onCancel(std::move(onCancel))
{
    setObjectName(QStringLiteral("sessionsTable"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The headings, the width keys 0 to 6 and the cells listed in makeRow() share one order, so a
    // column added, moved or dropped has to change in all three.
    m_table = new AdminTable({QStringLiteral("When"), QStringLiteral("Title"), QStringLiteral("Summary"),
                              QStringLiteral("Location"), QStringLiteral("Stars/Wishes"),
                              QStringLiteral("Links"), QStringLiteral("Actions")},
                             {},
                             {{0, AdminColumnWidth::intrinsic()},
                              {1, AdminColumnWidth::flex(1.2)},
                              {2, AdminColumnWidth::flex(1.4)},
                              {3, AdminColumnWidth::flex(0.9)},
                              {4, AdminColumnWidth::flex(1.1)},
                              {5, AdminColumnWidth::intrinsic()},
                              {6, AdminColumnWidth::intrinsic()}});
    column->addWidget(m_table);
}

QString SessionsTable::whenFmt(const Timestamp& startsAt)
{
    // The locale is fixed so that month names and AM/PM do not follow the system's language: 15:05
    // on 3 March 2024 local time reads "Mar 3, 2024 3:05 PM".
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(startsAt.toLocal().toDateTime(), QStringLiteral("MMM d, yyyy h:mm AP"));
}

QString SessionsTable::starsText(const CalendarSession& session)
{
    // Replies win over the asked state: a count of 1 gives "1 reply" and 3 gives "3 replies",
    // prompted or not; only a count below 1 gets as far as the flag.
    if (session.starsWishesCount >= 1) {
        return QString::number(session.starsWishesCount) +
               (session.starsWishesCount == 1 ? QStringLiteral(" reply") : QStringLiteral(" replies"));
    }
    return session.starsWishesPrompted ? QStringLiteral("Asked") : QStringLiteral("—");
}

QWidget* SessionsTable::starsCell(const CalendarSession& session, bool isOwner)
{
    auto* cell = new QWidget;
    cell->setObjectName(QStringLiteral("starsCell"));
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(space::xl, space::mdLg, space::xl, space::mdLg);
    column->setSpacing(0);
    auto* text = new TextLabel(starsText(session), TextRole::BodyMedium);
    text->setObjectName(QStringLiteral("starsText"));
    text->setTextFont(roleFont(TypeRole::Body));
    text->setColorToken(session.starsWishesCount >= 1 ? &AppTokens::foreground : &AppTokens::mutedForeground);
    column->addWidget(text);
    if (!isOwner)
        return cell;
    column->addSpacing(space::sm);
    auto* buttons = new QWidget;
    auto* wrap = new WrapLayout(buttons, space::xs, space::xs);
    wrap->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](const QString& label, const char* name, const Action& action) {
        auto* b = appButton(label, {.variant = ButtonVariant::Text, .size = ButtonSize::Small});
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumHeight(32);
        // The callback and the session are captured by copy: both are references here, and the
        // click comes after this call has ended, perhaps after m_sessions was replaced.
        connect(b, &QPushButton::clicked, this, [action, session] { action(session); });
        wrap->addWidget(b);
    };
    button(session.starsWishesPrompted ? QStringLiteral("Remind") : QStringLiteral("Ask players"),
           "starsPrompt", m_onPrompt);
    if (session.starsWishesPrompted)
        button(QStringLiteral("Cancel"), "starsCancel", m_onCancel);
    column->addWidget(buttons);
    return cell;
}

void SessionsTable::setSessions(const std::vector<CalendarSession>& sessions, bool isOwner, std::size_t limit)
{
    // The role leads the list, so a change of role alone makes the rows again, and a first call
    // without sessions still differs from the empty m_shown. A value that a row comes to show has
    // to be added here, or its changes will not reach the table.
    QStringList shown = {isOwner ? QStringLiteral("owner") : QStringLiteral("player")};
    for (const CalendarSession& s : sessions) {
        shown << QString::number(s.id) << s.uuid << s.title << QString::number(s.startsAt.microsSinceEpoch())
              << s.displaySummary() << s.location << QString::number(s.linkCount)
              << QString::number(s.starsWishesPrompted) << QString::number(s.starsWishesCount);
    }
    if (shown == m_shown) {
        // The same sessions: only rows still left out may be asked for.
        if (limit > std::size_t(m_rows.size()))
            makeRows(limit);
        return;
    }
    m_shown = shown;
    m_sessions = sessions;
    m_isOwner = isOwner;
    // makeRows() starts at m_rows.size(), so without this the rows of the old sessions would stay
    // at the top.
    m_rows.clear();
    makeRows(limit);
}

bool SessionsTable::showMore(std::size_t count)
{
    // The limit is a total, not a step: with 3 rows made and a count of 5, makeRows() is given 8.
    makeRows(std::size_t(m_rows.size()) + count);
    return partial();
}

void SessionsTable::makeRows(std::size_t limit)
{
    const std::size_t upTo = qMin(limit, m_sessions.size());
    for (std::size_t i = std::size_t(m_rows.size()); i < upTo; ++i)
        m_rows.append(makeRow(i));
    // The rows made before are given again and stay as they are; only the new ones are placed.
    m_table->setRows(m_rows);
}

AdminTableRow SessionsTable::makeRow(std::size_t index)
{
    const CalendarSession& session = m_sessions[index];
    BodyCell::Options muted;
    muted.muted = true;
    BodyCell::Options emphasized;
    emphasized.emphasized = true;
    const QString summary = session.displaySummary();
    const QString location = session.location.trimmed();
    BodyCell::Options locationStyle;
    locationStyle.muted = location.isEmpty();
    auto* notes = appButton(QStringLiteral("Notes"), {.size = ButtonSize::Small});
    notes->setObjectName(QStringLiteral("sessionNotes"));
    connect(notes, &QPushButton::clicked, this, [this, session] { m_onNotes(session); });
    // The last field is false for the final session only. It is measured against all sessions, not
    // the rows made so far, so a row that ends a partial batch needs no change when more follow.
    return {{new BodyCell(whenFmt(session.startsAt), muted), new BodyCell(session.title, emphasized),
             new BodyCell(dash(summary), muted), new BodyCell(dash(location), locationStyle),
             starsCell(session, m_isOwner), new BodyCell(QString::number(session.linkCount)),
             new RowActions({notes})},
            index + 1 < m_sessions.size()};
}

} // namespace rurevuru

#include "moc_sessions_table.cpp"
