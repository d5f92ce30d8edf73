#pragma once

#include "data/store/models.h"
#include "widgets/admin_table.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace rurevuru {

// The campaign's sessions, latest first: when, title, summary, location, the Stars & Wishes
// state (with the owner's ask, remind and cancel buttons), links and "Notes".
class SessionsTable : public QWidget
{
    Q_OBJECT

public:
    using Action = std::function<void(const CalendarSession&)>;

    SessionsTable(Action onNotes, Action onPrompt, Action onCancel, QWidget* parent = nullptr);

    // Makes the rows again only when what they show changed; at most `limit` of them for now
    // (the first ones), the rest on showMore().
    void setSessions(const std::vector<CalendarSession>& sessions, bool isOwner,
                     std::size_t limit = std::size_t(-1));
    // Makes up to `count` more of the rows left out; whether some are still left out after.
    bool showMore(std::size_t count);
    // Whether rows are left out for now.
    bool partial() const { return std::size_t(m_rows.size()) < m_sessions.size(); }

    // "MMM d, yyyy h:mm AP" in US English, in local time.
    static QString whenFmt(const Timestamp& startsAt);
    // "N reply"/"N replies" when there are replies, else "Asked" or "—".
    static QString starsText(const CalendarSession& session);

    AdminTable* table() const { return m_table; }

private:
    QWidget* starsCell(const CalendarSession& session, bool isOwner);
    AdminTableRow makeRow(std::size_t index);
    // Makes the rows up to `limit` that are not made yet and shows them.
    void makeRows(std::size_t limit);

    Action m_onNotes;
    Action m_onPrompt;
    Action m_onCancel;
    QStringList m_shown;
    // The sessions the rows are made from, and the rows made of them so far (the first ones).
    std::vector<CalendarSession> m_sessions;
    bool m_isOwner = true;
    QList<AdminTableRow> m_rows;
    AdminTable* m_table;
};

} // namespace rurevuru
