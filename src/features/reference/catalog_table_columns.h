#pragma once

#include "data/json/json_fwd.h"
#include "data/store/models.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace rurevuru {

// One data column of the catalog table: the data key its cells read, its header, and
// whether it shows until the user hides it.
struct CatalogColumn
{
    QString key;
    QString label;
    bool defaultVisible = true;

    bool operator==(const CatalogColumn&) const = default;
};

// The columns of a kind's table, in order; the empty kind is every kind of a source.
const std::vector<CatalogColumn>& catalogColumnsForKind(const QString& kind);
// The keys of the columns hidden at first, "description" first.
QStringList catalogDefaultHiddenColumns(const std::vector<CatalogColumn>& columns);

// The title of a kind's table ("Spells", "Homebrew Spells"; "5th Edition" or "Homebrew"
// without a kind).
QString catalogKindTitle(const QString& kind, bool homebrew);
// How the hint and the empty state name the kind's entries ("character names").
QString catalogKindPluralText(const QString& kind);
// "Filter spells…"; without a kind, the homebrew or the catalog entries of every kind.
QString catalogFilterHint(const QString& kind, bool homebrew = false);

// The entry's data document; an empty object when it is not a JSON object.
Json catalogEntryData(const CatalogEntry& entry);
// The text of one cell, empty when there is nothing to show ("—" is the table's).
QString catalogCellValue(const CatalogEntry& entry, const QString& key);
QString catalogCellValue(const CatalogEntry& entry, const Json& data, const QString& key);

} // namespace rurevuru
