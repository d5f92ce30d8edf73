#pragma once

#include "data/models.h"
#include "state/computed_value.h"
#include "state/stream_value.h"
#include "state/watch_member.h"
#include "ui/route_page.h"
#include "widgets/keyed_row_list.h"

#include <QDateTime>
#include <memory>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace rurevuru {

class AdminEmpty;
class NotificationEntry;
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
    QList<NotificationEntry*> entries() const { return m_rows->rows(); }

protected:
    void render() override;

private:
    QWidget* buildBody();
    NotificationEntry* makeEntry(const AppNotification& notification);
    const AppNotification* latest(std::int64_t id) const;

    WatchMember<StreamValue<std::vector<AppNotification>>> m_notifications;
    WatchMember<ComputedValue<int>> m_unread;

    QPushButton* m_markAll = nullptr;
    SectionCard* m_card = nullptr;
    QWidget* m_spinnerBox = nullptr;
    AdminEmpty* m_empty = nullptr;
    QVBoxLayout* m_entries = nullptr;
    std::unique_ptr<KeyedRowList<AppNotification, NotificationEntry>> m_rows;
};

} // namespace rurevuru
