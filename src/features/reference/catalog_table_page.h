#pragma once

#include "features/reference/catalog_table_delegate.h"
#include "features/reference/catalog_table_state.h"
#include "features/reference/reference_query.h"
#include "ui/live_list_model.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QStackedLayout;

namespace rurevuru {

class AdminEmpty;
class AppDialog;
class AppPopupMenu;
class AppSelect;
class AppTextField;
class ListRowView;
class SidewaysScrollArea;
class SortHead;
class TextLabel;

// The catalog of one source (built-in or homebrew) as a sortable, filtered, paged table
// whose columns follow the kind, with a column chooser, a favourites switch, a star per
// row and a menu that opens an entry in its dialog or on its page. It keeps its state
// across the addresses that hand it new inputs; a new kind starts the view afresh.
class CatalogTablePage : public QWidget
{
    Q_OBJECT

public:
    // Stars or unstars an entry given whether it is starred now; true once stored.
    using FavoriteToggle = std::function<bool(const QString& uuid, bool favored)>;

    // Whether the page is made whole at once or its rows come in a part of their own, made by
    // makeNextPart in a later turn.
    enum class Making { whole, inParts };

    explicit CatalogTablePage(QWidget* parent = nullptr, Making making = Making::whole);

    // Makes the part a page made in parts still lacks; whether there was one. Made whole in the
    // constructor's turn, the page took more than a frame.
    bool makeNextPart();
    bool whole() const { return m_list != nullptr; }

    void setOnToggleFavorite(FavoriteToggle toggle) { m_onToggleFavorite = std::move(toggle); }
    void setOnAdd(std::function<void()> add) { m_onAdd = std::move(add); }
    // The page's inputs, as the reference screen reads them from its address and lists.
    void setInputs(const CatalogTableInputs& inputs, const QSet<QString>& favorites);
    // Only the starred entries changed.
    void setFavorites(const QSet<QString>& favorites);
    // Whether the page is what the screen shows: the entry of the address opens only then.
    void setActive(bool active);

    const CatalogTableState& state() const { return m_state; }
    // The entry last opened from the address's identifier.
    const QString& openedUuid() const { return m_openedUuid; }

    // The user's moves, as the controls make them.
    void toggleSort(const QString& key);
    void setFavoritesOnly(bool on);
    void setPageSize(int size);
    void clearFilter();
    void showEntry(const CatalogEntry& entry);
    // Opens the column menu under "Columns".
    AppPopupMenu* openColumnMenu();

    TextLabel* titleLabel() const { return m_title; }
    TextLabel* countLabel() const { return m_count; }
    QPushButton* addButton() const { return m_add; }
    AppTextField* filterField() const { return m_filter; }
    QPushButton* favoritesButton() const { return m_favorites; }
    QPushButton* columnsButton() const { return m_columns; }
    ListRowView* list() const { return m_list; }
    const LiveListModel<CatalogTableRow>& shownRows() const { return m_model; }
    CatalogTableDelegate* delegate() const { return m_delegate; }
    QWidget* tableFace() const { return m_table; }
    // Moves the heads and rows sideways when their columns are wider than the card.
    SidewaysScrollArea* sidewaysScroll() const { return m_sideways; }
    // The empty states, made first if they are still to come.
    AdminEmpty* noRowsFace();
    AdminEmpty* noMatchFace();
    TextLabel* footerLabel() const { return m_footer; }
    AppSelect* pageSizeSelect() const { return m_pageSize; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    SortHead* sortHead(const QString& key) const { return m_heads.value(key); }
    // Where the list's row of an entry is, in the list's viewport; empty when not shown.
    QRect rowRect(const QString& uuid) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildToolbar();
    QWidget* buildTable();
    void buildRows();
    QWidget* buildFooter();
    void makeEmptyStates();
    void refresh();
    void refreshHeads();
    void placeHeads();
    void paintFavoritesButton();
    void openMenuOf(const QString& uuid, const QRect& rect);
    void toggleFavorite(const QString& uuid);
    void maybeOpenUuid();
    void scheduleOpen();
    const CatalogEntry* rowOf(const QString& uuid) const;
    QString kindFor(const CatalogEntry& entry) const;

    CatalogTableState m_state;
    CatalogTableInputs m_inputs;
    std::optional<QString> m_lastInitialFilter;
    QString m_openedUuid;
    bool m_active = false;
    bool m_syncingFilter = false;
    FavoriteToggle m_onToggleFavorite;
    std::function<void()> m_onAdd;

    TextLabel* m_title = nullptr;
    TextLabel* m_count = nullptr;
    QPushButton* m_add = nullptr;
    AppTextField* m_filter = nullptr;
    QPushButton* m_favorites = nullptr;
    QPushButton* m_columns = nullptr;
    QStackedLayout* m_faces = nullptr;
    QWidget* m_table = nullptr;
    QWidget* m_columnsBox = nullptr;
    SidewaysScrollArea* m_sideways = nullptr;
    QWidget* m_headRow = nullptr;
    QHash<QString, SortHead*> m_heads;
    QStringList m_headOrder;
    LiveListModel<CatalogTableRow> m_model;
    ListRowView* m_list = nullptr;
    CatalogTableDelegate* m_delegate = nullptr;
    TextLabel* m_footer = nullptr;
    AppSelect* m_pageSize = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    AdminEmpty* m_noRows = nullptr;
    QPushButton* m_createFirst = nullptr;
    AdminEmpty* m_noMatch = nullptr;
    QPointer<QWidget> m_menuAnchor;
};

} // namespace rurevuru
