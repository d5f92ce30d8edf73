#pragma once

#include "data/store/models.h"

#include <QString>

#include <functional>
#include <span>
#include <vector>

namespace rurevuru {

// One result of the command palette: an icon-font code point, two lines of text, the
// route it opens and its rank.
struct Hit
{
    char32_t icon = 0;
    QString title;
    QString meta;
    QString route;
    int score = 0;

    bool operator==(const Hit&) const = default;
};

// The lists the palette searches, each in the order its stream delivers it.
struct PaletteLists
{
    std::span<const Character> characters;
    std::span<const Campaign> campaigns;
    std::span<const Npc> npcs;
    std::span<const CatalogEntry> catalog;
    std::span<const Contact> contacts;
};

// The text a catalog entry's data document is searched by; callers may hand in a cached
// form of dataText.
using DataTextOf = std::function<QString(const CatalogEntry&)>;

// The six pages offered while nothing is typed.
const std::vector<Hit>& defaultPageHits();

// The ranked results for a query as typed (trimmed and lower-cased here).
std::vector<Hit> hits(const QString& query, const PaletteLists& lists, const DataTextOf& dataTextOf = {});

// 300 when the lower-cased name equals q, 200 when it starts with q, 100 when it contains
// q, else 0. q is already trimmed and lower-cased.
int nameScore(const QString& name, const QString& q);

// At most 16 catalog results: name matches first, filled up with matches on kind, source
// or data when fewer than 12 names matched.
std::vector<Hit> catalogHits(std::span<const CatalogEntry> entries, const QString& q,
                             const DataTextOf& dataTextOf = {});
int catalogScoreDeep(const CatalogEntry& entry, const QString& q, const DataTextOf& dataTextOf = {});

// The values of an object document in order, nulls left out, nested ones as JSON text,
// joined with spaces and lower-cased; "" for anything but a JSON object.
QString dataText(const CatalogEntry& entry);
Hit catalogHit(const CatalogEntry& entry, int score);
QString catalogBlurb(const CatalogEntry& entry);
QString catalogPath(const CatalogEntry& entry);

QString meta(const QString& label, const QString& detail);
// Whitespace collapsed, at most 80 UTF-16 units with an ellipsis, never half a surrogate pair.
QString truncate(const QString& text);
char32_t kindIcon(const QString& kind);

} // namespace rurevuru
