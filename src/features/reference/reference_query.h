#pragma once

#include "data/store/models.h"
#include "router/location.h"
#include "state/catalog_query.h"
#include "theme/icons.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace rurevuru {

// What the reference screen shows for an address.
enum class ReferenceMode { Hub, FavoritesHub, Table, List };

// The reference screen's reading of its address: each key as written (absent keys are
// none, a key written empty is the empty text). The first value of a repeated key holds.
struct ReferenceAddress
{
    std::optional<QString> filter;
    std::optional<QString> kind;
    std::optional<QString> group;
    std::optional<QString> category;
    std::optional<QString> uuid;
    std::optional<QString> q;

    static ReferenceAddress of(const Location& location);

    ReferenceMode mode() const;
    // The kind the catalog is read for: none when absent or written empty, since an empty
    // kind means every kind to the pages that link here.
    std::optional<QString> queryKind() const;
    // The catalog list the mode reads; the list mode narrows it by its search text.
    CatalogQuery catalogQuery(const QString& searchText) const;
    // "homebrew", "srd", "favorites", or empty for any other filter.
    QString knownFilter() const;
};

// The rows of a list or table: narrowed by source, group and category.
std::vector<CatalogEntry> filteredRows(const std::vector<CatalogEntry>& entries, const QString& category,
                                       const QSet<QString>& favorites, const QString& filter,
                                       const QString& group);

// The kinds a homebrew entry can be made as, in the order the dialog offers them.
const QStringList& homebrewKinds();

// Plural and singular label and icon of a kind; the empty kind is the whole catalog.
QString kindLabel(const QString& kind);
QString kindSingular(const QString& kind);
IconId referenceKindIcon(const QString& kind);

// What the table mode hands its page.
struct CatalogTableInputs
{
    QString title;
    std::optional<QString> kind;
    std::vector<CatalogEntry> rows;
    bool canAdd = false;
    // What the table says while it has no rows at all.
    QString emptyText;
    QString filterHint;
    QString addLabel;
    QString subtitleNote;
    QString uuid;
    std::optional<QString> initialFilter;
};

// "Add spell" for the kinds a homebrew entry is made as, "Add homebrew" otherwise.
QString catalogAddLabel(const QString& kind);

CatalogTableInputs catalogTableInputs(const ReferenceAddress& address,
                                      const std::vector<CatalogEntry>& entries,
                                      const QSet<QString>& favorites);

} // namespace rurevuru
