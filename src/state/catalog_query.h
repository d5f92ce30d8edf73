#pragma once

#include <QString>
#include <optional>
#include <tuple>

namespace rurevuru {

// The key of a catalog list: one kind (or every kind) and a name filter ("" for none).
// Two keys with the same kind and query are the same list.
struct CatalogQuery
{
    std::optional<QString> kind;
    QString query;

    bool operator==(const CatalogQuery& other) const { return kind == other.kind && query == other.query; }
    bool operator<(const CatalogQuery& other) const
    {
        return std::tie(kind, query) < std::tie(other.kind, other.query);
    }
};

// How many catalog entries there are, and how many of them are homebrew.
struct CatalogCounts
{
    int all = 0;
    int homebrew = 0;
    int srd = 0;

    bool operator==(const CatalogCounts&) const = default;
};

} // namespace rurevuru
