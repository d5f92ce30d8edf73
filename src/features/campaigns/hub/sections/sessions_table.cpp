#include "features/campaigns/hub/sections/sessions_table.h"

#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/admin_table.h"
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
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(startsAt.toLocal().toDateTime(), QStringLiteral("MMM d, yyyy h:mm AP"));
}

QString SessionsTable::starsText(const CalendarSession& session)
{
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

void SessionsTable::setSessions(const std::vector<CalendarSession>& sessions, bool isOwner)
{
    QStringList shown = {isOwner ? QStringLiteral("owner") : QStringLiteral("player")};
    for (const CalendarSession& s : sessions) {
        shown << QString::number(s.id) << s.uuid << s.title << QString::number(s.startsAt.microsSinceEpoch())
              << s.displaySummary() << s.location << QString::number(s.linkCount)
              << QString::number(s.starsWishesPrompted) << QString::number(s.starsWishesCount);
    }
    if (shown == m_shown)
        return;
    m_shown = shown;
    QList<AdminTableRow> rows;
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        const CalendarSession& session = sessions[i];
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
        rows.append({{new BodyCell(whenFmt(session.startsAt), muted), new BodyCell(session.title, emphasized),
                      new BodyCell(dash(summary), muted), new BodyCell(dash(location), locationStyle),
                      starsCell(session, isOwner), new BodyCell(QString::number(session.linkCount)),
                      new RowActions({notes})},
                     i + 1 < sessions.size()});
    }
    m_table->setRows(rows);
}

} // namespace rurevuru

#include "moc_sessions_table.cpp"
