#pragma once

#include "data/store/models.h"

#include <QHash>
#include <QString>

namespace rurevuru {

// Keeps the searchable text of each catalog entry's data document, so that the deep search
// parses a document once rather than on every query. An entry is parsed again only when
// its document changed.
class CatalogTextCache
{
public:
    QString dataText(const CatalogEntry& entry);

    int size() const { return int(m_texts.size()); }
    // Forgets the entries not in the list, so that deleted ones do not pile up.
    void retainOnly(const std::vector<CatalogEntry>& entries);

private:
    struct Cached
    {
        QString document;
        QString text;
    };
    QHash<QString, Cached> m_texts;
};

} // namespace rurevuru
