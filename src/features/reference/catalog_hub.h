#pragma once

#include "data/catalog/catalog_groups.h"
#include "data/store/models.h"

#include <QSet>
#include <QWidget>

#include <functional>
#include <vector>

namespace rurevuru {

class HubCard;
class HubColumns;

// The catalog hub: the favourites, homebrew and built-in catalog cards with their counts,
// each link an address of the reference screen. Built once; a delivery changes texts.
class CatalogHub : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kFavoriteLinks = 8;

    explicit CatalogHub(std::function<void()> addHomebrew, QWidget* parent = nullptr);

    void update(const std::vector<CatalogEntry>& entries, const QSet<QString>& favorites,
                const CatalogTypeCounts& counts);

    HubColumns* columns() const { return m_columns; }
    HubCard* favoritesCard() const { return m_favorites; }
    HubCard* homebrewCard() const { return m_homebrew; }

private:
    void go(const QString& location) const;
    HubCard* groupCard(const CatalogGroup& group, bool homebrew);

    std::function<void()> m_addHomebrew;
    HubColumns* m_columns;
    HubCard* m_favorites;
    HubCard* m_homebrew;
    QList<HubCard*> m_homebrewGroups;
    QList<HubCard*> m_srdGroups;
    QList<QWidget*> m_cards;
};

} // namespace rurevuru
