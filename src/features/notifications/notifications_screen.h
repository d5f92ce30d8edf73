#pragma once

#include "data/store/models.h"
#include "state/computed_value.h"
#include "state/stream_value.h"
#include "state/watch_member.h"
#include "ui/live_list_model.h"
#include "ui/route_page.h"

#include <QDateTime>
#include <memory>
#include <vector>

class QPushButton;

namespace rurevuru {

class AdminEmpty;
class ListRowView;
class NotificationListDelegate;
class PageHeader;
class SectionCard;

// The page of /notifications: the account's inbox, newest first. A tap marks one read,
// "Mark all read" all of them, and each can be deleted without a question.
class NotificationsScreen : public RoutePage
{
    Q_OBJECT

public:
    NotificationsScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);
    ~NotificationsScreen() override;

    // The inbox's date and time, "MMM d, yyyy · h:mm AP" in US English whatever the
    // interface language.
    static QString fmt(const QDateTime& local);
    // The card's description for the number of unread notifications.
    static QString inboxDescription(int unread);

    QPushButton* markAllButton() const { return m_markAll; }
    SectionCard* card() const { return m_card; }
    AdminEmpty* emptyState() const { return m_empty; }
    QWidget* spinnerBox() const { return m_spinnerBox; }
    // The inbox: the notifications listed, painted row by row.
    ListRowView* list() const { return m_list; }
    const LiveListModel<AppNotification>& listed() const { return m_model; }

protected:
    void render() override;

private:
    QWidget* buildBody(QWidget* parent);
    void markRead(std::int64_t id);
    void remove(std::int64_t id);
    const AppNotification* latest(std::int64_t id) const;

    WatchMember<StreamValue<std::vector<AppNotification>>> m_notifications;
    WatchMember<ComputedValue<int>> m_unread;

    QPushButton* m_markAll = nullptr;
    SectionCard* m_card = nullptr;
    QWidget* m_spinnerBox = nullptr;
    AdminEmpty* m_empty = nullptr;
    LiveListModel<AppNotification> m_model;
    ListRowView* m_list = nullptr;
    NotificationListDelegate* m_delegate = nullptr;
};

} // namespace rurevuru
