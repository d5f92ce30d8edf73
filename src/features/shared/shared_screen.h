#pragma once

#include "data/store/models.h"
#include "features/shared/shared_item_view.h"
#include "features/shared/shared_list_delegate.h"
#include "state/stream_value.h"
#include "state/watch_member.h"
#include "ui/live_list_model.h"
#include "ui/route_page.h"

#include <QList>
#include <vector>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace rurevuru {

class AdminEmpty;
class ListRowView;
class SectionCard;

// The page of /shared: the sheets shared with the user or by the user and the campaigns the
// user joined or owns, in one table with a three-way filter; a sheet share can be withdrawn
// and a joined campaign left from here.
class SharedScreen : public RoutePage
{
    Q_OBJECT

public:
    SharedScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);
    ~SharedScreen() override;

    SharedItemView::Filter filter() const { return m_filter; }
    void setFilter(SharedItemView::Filter filter);
    SectionCard* card() const { return m_card; }
    // The table: its header row and the items listed, painted row by row; null until the
    // page first lists an item.
    QWidget* table() const { return m_table; }
    ListRowView* list() const { return m_list; }
    const LiveListModel<SharedItem>& listed() const { return m_model; }
    // Null until the page first lists nothing.
    AdminEmpty* emptyState() const { return m_empty; }
    QWidget* spinnerBox() const { return m_spinnerBox; }

protected:
    void render() override;

private:
    // Reads the list, and from then on its changes.
    void followItems();
    QWidget* buildBody();
    QWidget* buildFilters();
    void paintFilters();
    QWidget* buildCardBody();
    void makeTable();
    void makeEmpty();
    void act(const SharedItem& item, SharedListDelegate::Action action);
    void renderItems(const std::vector<SharedItem>& items);
    // Whether the page is being made out of sight, not yet put in its stack.
    bool outOfItsStack() const;
    void keepScrollBarFor(std::size_t rows);
    void unshare(const SharedItem& item);
    void leave(const SharedItem& item);

    WatchMember<StreamValue<std::vector<SharedItem>>> m_items;
    SharedItemView::Filter m_filter = SharedItemView::Filter::all;

    QScrollArea* m_scroll = nullptr;
    QList<QPushButton*> m_filterButtons;
    SectionCard* m_card = nullptr;
    QWidget* m_cardBody = nullptr;
    QVBoxLayout* m_cardColumn = nullptr;
    QWidget* m_spinnerBox = nullptr;
    LiveListModel<SharedItem> m_model;
    QWidget* m_table = nullptr;
    ListRowView* m_list = nullptr;
    AdminEmpty* m_empty = nullptr;
};

} // namespace rurevuru
