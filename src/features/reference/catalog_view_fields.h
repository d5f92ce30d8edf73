#pragma once

#include "data/json/json_fwd.h"
#include "data/store/models.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace rurevuru {

// One field of an entry's view: where its value is read and how it is shown.
struct CatalogViewField
{
    // The key in the entry's data document; "name" stands for the entry's own name.
    QString key;
    QString label;
    // Long text, shown as a full-width row under the grid rather than as a cell of it.
    bool wide = false;
    // Further data keys tried in order when the key gives no text.
    QStringList fallbacks;

    bool operator==(const CatalogViewField&) const = default;
};

// The fields of a kind in the order they show; a kind we do not know gets name and
// description.
const std::vector<CatalogViewField>& catalogViewFieldsForKind(const QString& kind);

// The entry's data document: its JSON object, or an empty object for anything else.
Json entryData(const CatalogEntry& entry);

// The text one field shows; empty when the field has nothing to show.
QString catalogViewFieldValue(const CatalogEntry& entry, const CatalogViewField& field);
// As above, with the data document already read.
QString catalogViewFieldValue(const CatalogEntry& entry, const Json& data, const CatalogViewField& field);

// The text of one value of a data document: texts trimmed, numbers in their JSON form,
// lists and objects joined with ", " (an object's numbers as signed modifiers, "+2 Str").
QString formatValue(const Json& value);

} // namespace rurevuru
