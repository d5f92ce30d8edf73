#pragma once

#include "data/store/models.h"
#include "features/reference/reference_query.h"
#include "state/stream_value.h"
#include "state/watch_member.h"
#include "ui/route_page.h"

#include <optional>
#include <vector>

class QPushButton;
class QScrollArea;
class QStackedLayout;

namespace rurevuru {

class AppDialog;
class AppTextField;
class AsyncStateView;
class CatalogHub;
class CatalogList;
class CatalogTablePage;
class FavoritesHub;
class IconView;
class PageHeader;

// The reference catalog at /reference: the hub, the favourites hub, a source's table or
// the plain list, as the address says. One screen serves every /reference address and
// keeps its list search and its table's state across them.
class ReferenceScreen : public RoutePage
{
    Q_OBJECT

public:
    explicit ReferenceScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);

    ReferenceMode mode() const { return m_address.mode(); }
    const ReferenceAddress& address() const { return m_address; }
    const QString& searchText() const { return m_searchText; }
    // The catalog list read for the current mode.
    const CatalogQuery& catalogQuery() const { return m_query; }

    // Opens the homebrew dialog and adds the entry it answers.
    AppDialog* homebrew(const QString& presetKind = QString());

    AsyncStateView* view() const { return m_view; }
    AppTextField* searchField() const { return m_search; }
    CatalogHub* hub() const { return m_hub; }
    FavoritesHub* favoritesHub() const { return m_favoritesHub; }
    CatalogTablePage* tablePage() const { return m_table; }
    CatalogList* list() const { return m_list; }
    QScrollArea* scrollArea() const { return m_scroll; }

protected:
    void render() override;
    void routeChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeaders();
    QWidget* buildBodies();
    QWidget* bodyFor(ReferenceMode mode);
    template <typename Body> Body* addBody(Body* body);
    void readAddress();
    void followCatalog();
    void showMode();
    bool tableComesInSteps();
    // Its rows in a part of their own, made by the table's makeNextPart, or with the rest.
    CatalogTablePage* makeTable(bool rowsApart);
    void makeTableAside();
    void styleTable();
    void showTable();
    void renderBody(const std::vector<CatalogEntry>& entries);
    QSet<QString> favorites() const;
    bool toggleFavorite(const QString& uuid, bool favored);

    ReferenceAddress m_address;
    QString m_searchText;
    CatalogQuery m_query;
    bool m_following = false;
    // Whether the address or the catalog changed since the body was last drawn.
    bool m_inputsChanged = true;
    WatchMember<StreamValue<std::vector<CatalogEntry>>> m_catalog;
    WatchMember<StreamValue<std::vector<CatalogFavorite>>> m_favorites;

    QScrollArea* m_scroll = nullptr;
    QWidget* m_headers = nullptr;
    PageHeader* m_hubHeader = nullptr;
    PageHeader* m_favoritesHeader = nullptr;
    PageHeader* m_listHeader = nullptr;
    QWidget* m_searchRow = nullptr;
    AppTextField* m_search = nullptr;
    IconView* m_searchIcon = nullptr;
    AsyncStateView* m_view = nullptr;
    QStackedLayout* m_bodies = nullptr;
    CatalogHub* m_hub = nullptr;
    FavoritesHub* m_favoritesHub = nullptr;
    CatalogTablePage* m_table = nullptr;
    // The table's first showing on a page on screen: made out of sight in the turn after the
    // one that asks for it (where the sidebar opens its groups), its rows in the next, filled
    // and styled in the one after,
    // put in the stack and shown in the one after, what showed before staying meanwhile. Made,
    // styled, laid out and painted in the click's turn, it took more than a frame.
    enum class TableStep { NotMade, Asked, Made, Styled, InStack };
    TableStep m_tableStep = TableStep::NotMade;
    // The address asked for the page's top while the table was still coming.
    bool m_topWhenTableShows = false;
    CatalogList* m_list = nullptr;
};

} // namespace rurevuru
