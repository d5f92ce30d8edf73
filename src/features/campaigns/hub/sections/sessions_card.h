#pragma once

#include "data/store/models.h"
#include "state/stream_value.h"
#include "state/watch_member.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;

namespace rurevuru {

class AdminEmpty;
class TextLabel;
class SessionsTable;
class StateContainer;

// The first card of a campaign's hub: its sessions with their Stars & Wishes state. It
// follows the sessions itself; the hub tells it who is looking.
class SessionsCard : public QWidget
{
    Q_OBJECT

public:
    using Navigate = std::function<void(const QString&)>;

    // With rowsLater, a card with more sessions than a few leaves its rows out until
    // releaseRows(): its frame can show a turn before them.
    SessionsCard(StateContainer& container, const QString& campaignUuid, Navigate navigate,
                 QWidget* parent = nullptr, bool rowsLater = false);

    // Whether the rows are being left out for now.
    bool rowsHeld() const { return m_rowsHeld; }
    // Whether some of the rows are still to be made (held, or shown only in part).
    bool rowsWaiting() const;
    // Shows up to `count` more rows, the first ones when they were held (all of them unless
    // told); from then on the rows are made as the sessions come. Whether some still wait.
    bool releaseRows(std::size_t count = kAllRows);

    static constexpr std::size_t kAllRows = std::size_t(-1);

    // The text form of the document's role; the viewer owns the campaign when it is
    // "owner" in any letter case (a missing role means the owner).
    void setRole(const QString& role);

    static bool isOwnerRole(const QString& role);
    static QString calendarPath(const QString& campaignUuid);

    void openSessionNotes(const CalendarSession& session);
    void promptStars(const CalendarSession& session);
    void cancelStars(const CalendarSession& session);

    // This campaign's sessions, latest first.
    const std::vector<CalendarSession>& sessions() const { return m_sessions; }
    QLabel* starsLine() const { return m_starsLine; }
    // The table, made on the first call if no rows were shown yet.
    SessionsTable* table();
    AdminEmpty* emptyState() const { return m_empty; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();
    void renderSessions(const std::vector<CalendarSession>& all);
    void renderStarsLine();
    void writePrompt(const CalendarSession& session, bool prompted);

    StateContainer& m_container;
    QString m_uuid;
    Navigate m_navigate;
    bool m_isOwner = true;
    bool m_rowsLater = false;
    bool m_rowsHeld = false;
    std::size_t m_rowLimit = kAllRows; // how many rows may be made for now
    WatchMember<StreamValue<std::vector<CalendarSession>>> m_watch;
    std::vector<CalendarSession> m_sessions;
    QLabel* m_starsLine;
    QWidget* m_body = nullptr;
    SessionsTable* m_table = nullptr;
    AdminEmpty* m_empty;
    QWidget* m_errorBox = nullptr;
    TextLabel* m_error = nullptr;
};

} // namespace rurevuru
