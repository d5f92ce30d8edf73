/*
 * Holds what a catalog table is set to show and works out from it, when asked, which entries
 * appear on the current page. Setters store a choice, and those that change which rows pass or
 * their order mark the cached result stale. The next call of filtered() rebuilds that result, and
 * the page counts, row bounds, page rows and footer all read through it. Cell texts are cached by
 * entry uuid in the column order of the current kind. The result holds pointers into m_rows, so it
 * must not be used after the rows are replaced.
 */
#include "features/reference/catalog_table_state.h"

#include "data/json/json_util.h"

#include <algorithm>

namespace rurevuru {

namespace {

const QString kName = QStringLiteral("name");

// Gives the position in the column list, which is also the position in a prepared entry's cells,
// or -1 for a key that is no column.
int columnIndex(const std::vector<CatalogColumn>& columns, const QString& key)
{
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].key == key)
            return int(i);
    }
    return -1;
}

} // namespace

const QList<int>& CatalogTableState::pageSizes()
{
    static const QList<int> sizes{25, 50, 100};
    return sizes;
}

// The column list is kept by address, so the list returned for a kind must outlive this object.
CatalogTableState::CatalogTableState() : m_columns(&catalogColumnsForKind(QString())), m_sortKey(kName)
{
    m_hidden = catalogDefaultHiddenColumns(*m_columns);
}

void CatalogTableState::setKind(const std::optional<QString>& kind)
{
    // No kind and an empty kind count as the same one.
    const QString next = kind.value_or(QString());
    if (next == m_kind && m_columns)
        return;
    m_kind = next;
    m_columns = &catalogColumnsForKind(m_kind);
    // The cells read depend on the kind's columns.
    m_prepared.clear();
    // Must come after m_columns is set, because the default hidden columns are taken from the new
    // list.
    resetView();
    invalidate();
}

// Does not mark the result stale; the caller has to do that. Rows, favourites and page size are
// left alone.
void CatalogTableState::resetView()
{
    m_hidden = catalogDefaultHiddenColumns(*m_columns);
    m_page = 1;
    m_sortKey = kName;
    m_ascending = true;
    m_favoritesOnly = false;
    m_filter.clear();
}

void CatalogTableState::setRows(std::vector<CatalogEntry> rows)
{
    // This leaves the pointers in m_filtered dangling until the next rebuild, so nothing may read
    // them before invalidate() below.
    m_rows = std::move(rows);
    QSet<QString> listed;
    listed.reserve(qsizetype(m_rows.size()));
    for (const CatalogEntry& entry : m_rows) {
        listed.insert(entry.uuid);
        prepared(entry);
    }
    // Drops the texts of entries that are gone, so the cache does not grow from one delivery to
    // the next. The page held is not reset; shownPage() limits it if there are fewer rows now.
    for (auto it = m_prepared.begin(); it != m_prepared.end();) {
        if (listed.contains(it.key()))
            ++it;
        else
            it = m_prepared.erase(it);
    }
    invalidate();
}

void CatalogTableState::setFavorites(QSet<QString> favorites)
{
    if (favorites == m_favorites)
        return;
    m_favorites = std::move(favorites);
    // With the switch off, favourites do not affect which rows pass, and turning it on later
    // forces a rebuild anyway.
    if (m_favoritesOnly)
        invalidate();
}

void CatalogTableState::setFilter(const QString& text)
{
    // Set before the early return, so entering the same text again still goes back to the first
    // page.
    m_page = 1;
    if (text == m_filter)
        return;
    m_filter = text;
    invalidate();
}

void CatalogTableState::setFavoritesOnly(bool on)
{
    m_page = 1;
    if (on == m_favoritesOnly)
        return;
    m_favoritesOnly = on;
    invalidate();
}

void CatalogTableState::setPageSize(int size)
{
    // A size outside the list is ignored, which keeps m_pageSize above zero for the division in
    // pageCount(). No rebuild is needed, since the size only slices the result.
    if (pageSizes().contains(size))
        m_pageSize = size;
    m_page = 1;
}

void CatalogTableState::toggleSort(const QString& key)
{
    if (key == m_sortKey) {
        m_ascending = !m_ascending;
    } else {
        m_sortKey = key;
        m_ascending = true;
    }
    m_page = 1;
    invalidate();
}

void CatalogTableState::clearFilter()
{
    m_filter.clear();
    m_favoritesOnly = false;
    m_page = 1;
    invalidate();
}

// Hiding a column changes neither filter nor sort: its texts are still searched, and it can stay
// the sort key.
void CatalogTableState::toggleHidden(const QString& key)
{
    if (m_hidden.contains(key))
        m_hidden.removeAll(key);
    else
        m_hidden.append(key);
}

std::vector<CatalogColumn> CatalogTableState::shownColumns() const
{
    std::vector<CatalogColumn> shown;
    for (const CatalogColumn& column : *m_columns) {
        if (!m_hidden.contains(column.key))
            shown.push_back(column);
    }
    return shown;
}

CatalogTableState::Prepared CatalogTableState::prepare(const CatalogEntry& entry) const
{
    Prepared read{entry.name, entry.kind, entry.dataJson, {}, {}, entry.name.toLower(), entry.kind.toLower()};
    const Json data = catalogEntryData(entry);
    // Hidden columns are read too, so that cells and lowered line up with the indexes
    // columnIndex() returns.
    for (const CatalogColumn& column : *m_columns) {
        const QString cell = catalogCellValue(entry, data, column.key);
        read.cells.append(cell);
        read.lowered.append(cell.toLower());
    }
    return read;
}

const CatalogTableState::Prepared& CatalogTableState::prepared(const CatalogEntry& entry) const
{
    // The returned reference points into the hash and holds only until the next insertion, so use
    // it before preparing another entry.
    auto at = m_prepared.find(entry.uuid);
    if (at == m_prepared.end() || at->dataJson != entry.dataJson || at->name != entry.name ||
        at->kind != entry.kind)
        at = m_prepared.insert(entry.uuid, prepare(entry));
    return *at;
}

QString CatalogTableState::cellText(const CatalogEntry& entry, const QString& key) const
{
    const int index = columnIndex(*m_columns, key);
    if (index < 0)
        return catalogCellValue(entry, key);
    return prepared(entry).cells.at(index);
}

QString CatalogTableState::sortText(const CatalogEntry& entry) const
{
    const Prepared& read = prepared(entry);
    if (m_sortKey == kName)
        return read.lowerName;
    const int index = columnIndex(*m_columns, m_sortKey);
    return index < 0 ? catalogCellValue(entry, m_sortKey).toLower() : read.lowered.at(index);
}

const std::vector<const CatalogEntry*>& CatalogTableState::filtered() const
{
    if (!m_dirty)
        return m_filtered;
    const QString text = m_filter.trimmed().toLower();
    struct Keyed
    {
        QString sort;
        const CatalogEntry* entry;
    };
    std::vector<Keyed> kept;
    kept.reserve(m_rows.size());
    for (const CatalogEntry& entry : m_rows) {
        if (m_favoritesOnly && !m_favorites.contains(entry.uuid))
            continue;
        // The filter ignores case and outer spaces: " Fire " becomes "fire" and matches
        // "Fireball". A blank filter lets every row through.
        if (!text.isEmpty()) {
            const Prepared& read = prepared(entry);
            const bool found = read.lowerName.contains(text) || read.lowerKind.contains(text) ||
                               std::any_of(read.lowered.begin(), read.lowered.end(),
                                           [&](const QString& cell) { return cell.contains(text); });
            if (!found)
                continue;
        }
        // The sort text is fetched once per row here rather than on each comparison.
        kept.push_back({sortText(entry), &entry});
    }
    // Rows whose texts are equal keep the order they came in: name order.
    const bool ascending = m_ascending;
    // Descending order swaps the test instead of reversing the result, so ties keep their order
    // both ways. Both tests are strict, as the sort requires.
    std::stable_sort(kept.begin(), kept.end(), [ascending](const Keyed& a, const Keyed& b) {
        const int order = QString::compare(a.sort, b.sort, Qt::CaseSensitive);
        return ascending ? order < 0 : order > 0;
    });
    m_filtered.clear();
    m_filtered.reserve(kept.size());
    for (const Keyed& row : kept)
        m_filtered.push_back(row.entry);
    m_dirty = false;
    return m_filtered;
}

int CatalogTableState::pageCount() const
{
    // Rounds up: 112 rows at 50 a page give (112 + 49) / 50 = 3. No rows still count as one page,
    // so the clamp in shownPage() has a valid range.
    const int count = int(filtered().size());
    return count == 0 ? 1 : (count + m_pageSize - 1) / m_pageSize;
}

int CatalogTableState::shownPage() const
{
    return std::clamp(m_page, 1, pageCount());
}

int CatalogTableState::firstShown() const
{
    return filtered().empty() ? 0 : (shownPage() - 1) * m_pageSize + 1;
}

int CatalogTableState::lastShown() const
{
    // Page 3 of 112 rows gives min(150, 112) = 112; with no rows it gives 0.
    return std::min(shownPage() * m_pageSize, int(filtered().size()));
}

std::vector<const CatalogEntry*> CatalogTableState::pageRows() const
{
    const auto& rows = filtered();
    // firstShown() is 0 here, which would put the start of the range before the first row.
    if (rows.empty())
        return {};
    // The end is exclusive: rows 101 to 112 become the offsets 100 up to 112, twelve rows.
    return {rows.begin() + (firstShown() - 1), rows.begin() + lastShown()};
}

QString CatalogTableState::footerText() const
{
    QString text = QString::number(firstShown()) + QChar(0x2013) + QString::number(lastShown()) +
                   QStringLiteral(" of ") + QString::number(filtered().size());
    const QString trimmed = m_filter.trimmed();
    if (!trimmed.isEmpty())
        text += QStringLiteral(" matching \u201c") + trimmed + QStringLiteral("\u201d");
    return text;
}

} // namespace rurevuru
