#pragma once

#include "data/store/models.h"
#include "features/contacts/contacts_filter.h"
#include "state/stream_value.h"
#include "state/watch_member.h"
#include "ui/live_list_model.h"
#include "ui/route_page.h"

#include <vector>

class QPushButton;
class QVBoxLayout;

class QScrollArea;

namespace rurevuru {

class AdminEmpty;
class AppSpinner;
class AppTextField;
class ContactListDelegate;
class ListRowView;

// The page of /contacts: the players the user knows from campaigns and sheet shares and
// those saved by hand, filtered by user name or to favourites, starred, removed, and the
// way to ask the server to add a player.
class ContactsScreen : public RoutePage
{
    Q_OBJECT

public:
    ContactsScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);
    ~ContactsScreen() override;

    AppTextField* filterField() const { return m_filter; }
    QPushButton* favoritesSwitch() const { return m_switch; }
    bool favoritesOnly() const { return m_favoritesOnly; }
    // The table: its header row and the list of contacts listed, painted row by row; null
    // until the page first lists a contact.
    QWidget* table() const { return m_table; }
    ListRowView* list() const { return m_list; }
    const LiveListModel<Contact>& listed() const { return m_model; }
    AppSpinner* spinner() const { return m_spinner; }
    // The empty state on screen, or null while the table or the spinner shows.
    AdminEmpty* shownEmptyState() const;

    // Asks for a user name or e-mail address, queues the request and pushes it at once.
    void add();
    // Asks before removing a contact the user saved.
    void confirmRemove(const Contact& contact);

protected:
    void render() override;

private:
    void buildBody(QScrollArea* scroll);
    QWidget* buildCard();
    void makeTable();
    void buildEmptyStates();
    // The empty state told by the reason, made with the others when first needed.
    AdminEmpty* emptyStateFor(ContactsFilter::Empty reason);
    void hideEmptyStates();
    void renderContacts(const std::vector<Contact>& contacts);
    void setFavoritesOnly(bool on);
    void paintSwitch();
    // The contact as last delivered, by identifier.
    const Contact* latest(const QString& uuid) const;

    WatchMember<StreamValue<std::vector<Contact>>> m_contacts;
    bool m_favoritesOnly = false;
    int m_favorites = -1;

    AppTextField* m_filter = nullptr;
    QPushButton* m_switch = nullptr;
    QWidget* m_cardBody = nullptr;
    QVBoxLayout* m_cardColumn = nullptr;
    QWidget* m_spinnerBox = nullptr;
    AppSpinner* m_spinner = nullptr;
    LiveListModel<Contact> m_model;
    QWidget* m_table = nullptr;
    ListRowView* m_list = nullptr;
    ContactListDelegate* m_delegate = nullptr;
    // Null until an empty list first shows one of them.
    AdminEmpty* m_noContacts = nullptr;
    AdminEmpty* m_noFavorites = nullptr;
    AdminEmpty* m_noMatch = nullptr;
};

} // namespace rurevuru
