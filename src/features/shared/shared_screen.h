#pragma once

#include "data/models.h"
#include "features/shared/shared_item_view.h"
#include "state/stream_value.h"
#include "state/watch_member.h"
#include "ui/route_page.h"
#include "widgets/keyed_row_list.h"

#include <QList>
#include <vector>

class QPushButton;

namespace rurevuru {

class AdminEmpty;
class AdminTable;
class SectionCard;
struct SharedRow;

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
    AdminTable* table() const { return m_table; }
    AdminEmpty* emptyState() const { return m_empty; }
    QWidget* spinnerBox() const { return m_spinnerBox; }

protected:
    void render() override;

private:
    QWidget* buildBody();
    QWidget* buildFilters();
    void paintFilters();
    QWidget* buildCardBody();
    SharedRow* makeRow(const SharedItem& item);
    void renderItems(const std::vector<SharedItem>& items);
    void unshare(const QString& key);
    void leave(const QString& key);
    const SharedItem* latest(const QString& key) const;

    WatchMember<StreamValue<std::vector<SharedItem>>> m_items;
    SharedItemView::Filter m_filter = SharedItemView::Filter::all;

    QList<QPushButton*> m_filterButtons;
    SectionCard* m_card = nullptr;
    QWidget* m_spinnerBox = nullptr;
    AdminTable* m_table = nullptr;
    AdminEmpty* m_empty = nullptr;
    KeyedRowList<SharedItem, SharedRow> m_rows;
};

} // namespace rurevuru
