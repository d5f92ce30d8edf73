#pragma once

#include "data/store/models.h"

#include <QHash>
#include <QWidget>

#include <vector>

namespace rurevuru {

class AppCard;
class HubCard;
class HubColumns;

// The starred entries, one card per kind in the order of each kind's first entry, or an
// empty state that leads back to the catalogs. A kind's card is kept while it has entries.
class FavoritesHub : public QWidget
{
    Q_OBJECT

public:
    explicit FavoritesHub(QWidget* parent = nullptr);

    // The starred entries in name order.
    void update(const std::vector<CatalogEntry>& starred);

    HubColumns* columns() const { return m_columns; }
    QWidget* emptyState() const { return m_empty; }
    HubCard* cardOf(const QString& kind) const { return m_cards.value(kind); }

private:
    HubCard* makeCard(const QString& kind);

    QWidget* m_empty;
    HubColumns* m_columns;
    QHash<QString, HubCard*> m_cards;
};

} // namespace rurevuru
