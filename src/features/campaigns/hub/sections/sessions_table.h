#pragma once

#include "data/store/models.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace rurevuru {

class AdminTable;

// The campaign's sessions, latest first: when, title, summary, location, the Stars & Wishes
// state (with the owner's ask, remind and cancel buttons), links and "Notes".
class SessionsTable : public QWidget
{
    Q_OBJECT

public:
    using Action = std::function<void(const CalendarSession&)>;

    SessionsTable(Action onNotes, Action onPrompt, Action onCancel, QWidget* parent = nullptr);

    // Makes the rows again only when what they show changed.
    void setSessions(const std::vector<CalendarSession>& sessions, bool isOwner);

    // "MMM d, yyyy h:mm AP" in US English, in local time.
    static QString whenFmt(const Timestamp& startsAt);
    // "N reply"/"N replies" when there are replies, else "Asked" or "—".
    static QString starsText(const CalendarSession& session);

    AdminTable* table() const { return m_table; }

private:
    QWidget* starsCell(const CalendarSession& session, bool isOwner);

    Action m_onNotes;
    Action m_onPrompt;
    Action m_onCancel;
    QStringList m_shown;
    AdminTable* m_table;
};

} // namespace rurevuru
