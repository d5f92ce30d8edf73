/*
 * Memoizes the lower-cased search text of each entry by uuid and compares the stored document with
 * the current one at each lookup, so an edited entry is refreshed without being told.
 */
#include "features/search/catalog_text_cache.h"

#include "features/search/palette_search.h"

#include <QSet>

namespace rurevuru {

QString CatalogTextCache::dataText(const CatalogEntry& entry)
{
    auto it = m_texts.find(entry.uuid);
    if (it != m_texts.end() && it->document == entry.dataJson)
        return it->text;
    QString text = rurevuru::dataText(entry);
    m_texts.insert(entry.uuid, Cached{entry.dataJson, text});
    return text;
}

void CatalogTextCache::retainOnly(const std::vector<CatalogEntry>& entries)
{
    if (m_texts.isEmpty())
        return;
    QSet<QString> keep;
    keep.reserve(qsizetype(entries.size()));
    for (const CatalogEntry& entry : entries)
        keep.insert(entry.uuid);
    // erase() already returns the next position, so only the kept branch advances.
    for (auto it = m_texts.begin(); it != m_texts.end();) {
        if (keep.contains(it.key()))
            ++it;
        else
            it = m_texts.erase(it);
    }
}

} // namespace rurevuru
