#pragma once

#include "data/catalog/catalog_groups.h"
#include "data/store/models.h"
#include "features/reference/hub_card.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <vector>

namespace rurevuru {

class HubColumns;

// The catalog hub: the favourites, homebrew and built-in catalog cards with their counts,
// each link an address of the reference screen. A delivery changes texts.
//
// The hub opens as its columns with room for each card, as tall as the card will be at the
// columns' width; once the hub has painted, the cards come one a turn, in order, each in its
// room: a card that comes moves nothing and paints only itself. Focus reaching the hub, or
// asking for a card, makes the rest at once.
class CatalogHub : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kFavoriteLinks = 8;

    explicit CatalogHub(std::function<void()> addHomebrew, QWidget* parent = nullptr);

    void update(const std::vector<CatalogEntry>& entries, const QSet<QString>& favorites,
                const CatalogTypeCounts& counts);

    HubColumns* columns() const { return m_columns; }
    // Every card, made first if it is still to come.
    QList<HubCard*> cards();
    HubCard* favoritesCard();
    HubCard* homebrewCard();
    // Whether every card is made.
    bool complete() const { return m_made >= qsizetype(m_slots.size()); }
    // Makes the cards still to come.
    void finish();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Slot
    {
        std::function<HubCard*()> make;
        HubCard::Shape shape;
        QWidget* room = nullptr;
        QPointer<HubCard> card;
        QList<HubLinkEntry> links;
        bool shown = true;
    };

    void go(const QString& location) const;
    Slot groupSlot(const CatalogGroup& group, bool homebrew);
    HubCard* groupCard(const CatalogGroup& group, bool homebrew);
    void setLinks(qsizetype slot, const QList<HubLinkEntry>& links);
    QWidget* shownAt(qsizetype slot) const;
    void makeRooms();
    void makeNext();
    HubCard* makeCard();

    std::function<void()> m_addHomebrew;
    HubColumns* m_columns;
    std::vector<Slot> m_slots;
    qsizetype m_made = 0;
    bool m_roomsMade = false;
    bool m_started = false;
    bool m_updated = false;
    // The card on screen whose paint the next card waits for.
    QPointer<QWidget> m_painting;
    // The last control of the cards made so far, for Tab's order.
    QPointer<QWidget> m_lastFocusable;
};

} // namespace rurevuru
