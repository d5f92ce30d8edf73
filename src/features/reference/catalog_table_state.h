#pragma once

#include "data/store/models.h"
#include "features/reference/catalog_table_columns.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace rurevuru {

// What the catalog table shows of its rows: the filter, the favourites switch, the sort,
// the page and the hidden columns, and the rows that pass, sorted. Each entry's document
// is read once per delivery of the rows (and again only when the entry changed), so
// filtering and sorting thousands of rows per keystroke compares prepared texts.
class CatalogTableState
{
public:
    static constexpr int kDefaultPageSize = 50;
    static const QList<int>& pageSizes();

    CatalogTableState();

    // A different kind starts the table afresh: columns, page, sort, switch and filter; the
    // page size stays.
    void setKind(const std::optional<QString>& kind);
    const QString& kind() const { return m_kind; }
    const std::vector<CatalogColumn>& columns() const { return *m_columns; }

    void setRows(std::vector<CatalogEntry> rows);
    const std::vector<CatalogEntry>& rows() const { return m_rows; }
    void setFavorites(QSet<QString> favorites);
    const QSet<QString>& favorites() const { return m_favorites; }
    bool isFavorite(const QString& uuid) const { return m_favorites.contains(uuid); }

    // Each of these shows the first page.
    void setFilter(const QString& text);
    const QString& filter() const { return m_filter; }
    QString trimmedFilter() const { return m_filter.trimmed(); }
    void setFavoritesOnly(bool on);
    bool favoritesOnly() const { return m_favoritesOnly; }
    void setPageSize(int size);
    int pageSize() const { return m_pageSize; }
    void toggleSort(const QString& key);
    const QString& sortKey() const { return m_sortKey; }
    bool ascending() const { return m_ascending; }
    // Empties the filter and turns the favourites switch off.
    void clearFilter();

    void setPage(int page) { m_page = page; }
    int page() const { return m_page; }

    const QStringList& hidden() const { return m_hidden; }
    void toggleHidden(const QString& key);
    // The columns shown, in column order.
    std::vector<CatalogColumn> shownColumns() const;

    // The rows after the switch and the filter, in sort order.
    const std::vector<const CatalogEntry*>& filtered() const;
    int pageCount() const;
    // The page shown: the page held, limited to 1 through the page count.
    int shownPage() const;
    // First and last row shown, counted from 1; 0 and 0 when nothing passes.
    int firstShown() const;
    int lastShown() const;
    std::vector<const CatalogEntry*> pageRows() const;
    bool canGoBack() const { return shownPage() >= 2; }
    bool canGoOn() const { return shownPage() < pageCount(); }
    void previousPage() { m_page = shownPage() - 1; }
    void nextPage() { m_page = shownPage() + 1; }

    // "1–50 of 112 matching “fire”".
    QString footerText() const;
    // The cell text of a shown row, from the texts read when the rows came.
    QString cellText(const CatalogEntry& entry, const QString& key) const;

private:
    struct Prepared
    {
        QString name;
        QString kind;
        QString dataJson;
        QStringList cells;   // in column order
        QStringList lowered; // the cells lower-cased
        QString lowerName;
        QString lowerKind;
    };

    const Prepared& prepared(const CatalogEntry& entry) const;
    Prepared prepare(const CatalogEntry& entry) const;
    QString sortText(const CatalogEntry& entry) const;
    void invalidate() { m_dirty = true; }
    void resetView();

    QString m_kind;
    const std::vector<CatalogColumn>* m_columns = nullptr;
    std::vector<CatalogEntry> m_rows;
    QSet<QString> m_favorites;
    QString m_filter;
    bool m_favoritesOnly = false;
    QString m_sortKey;
    bool m_ascending = true;
    int m_page = 1;
    int m_pageSize = kDefaultPageSize;
    QStringList m_hidden;

    mutable QHash<QString, Prepared> m_prepared;
    mutable std::vector<const CatalogEntry*> m_filtered;
    mutable bool m_dirty = true;
};

} // namespace rurevuru
