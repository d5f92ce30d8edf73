/*
 * Shows starred entries grouped into one card per kind, or a hint with a browse button when there
 * are none. The constructor builds both parts, and update() decides which is visible and fills the
 * cards from the list it is given. Cards are kept by kind between updates: those still needed are
 * refilled, new kinds get a card from makeCard(), and the rest are removed. Links lead to the
 * favourites list of a kind.
 */
#include "features/reference/favorites_hub.h"

#include "features/reference/hub_card.h"
#include "features/reference/hub_columns.h"
#include "features/reference/reference_query.h"
#include "theme/button_style.h"
#include "ui/app_navigation.h"
#include "widgets/admin_empty.h"
#include "widgets/app_button.h"
#include "widgets/app_card.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

QString listOf(const QString& kind)
{
    return QStringLiteral("/reference?filter=favorites&kind=") + kind;
}

} // namespace

FavoritesHub::FavoritesHub(QWidget* parent) : QWidget(parent), m_columns(new HubColumns)
{
    setObjectName(QStringLiteral("favoritesHub"));
    auto* browse = appButton(QStringLiteral("Browse catalogs"),
                             {.variant = ButtonVariant::Filled, .name = QStringLiteral("favoritesBrowse")});
    connect(browse, &QPushButton::clicked, this, [this] { goTo(this, QStringLiteral("/reference")); });
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    // Equal stretches on both sides keep the button centred.
    row->addStretch(1);
    row->addWidget(browse);
    row->addStretch(1);
    auto* empty =
        new AdminEmpty(IconId("star"), QStringLiteral("No reference favorites yet"),
                       QStringLiteral("Open any catalog or homebrew entry and click the star."), holder);
    m_empty = new AppCard(empty);
    m_empty->setObjectName(QStringLiteral("favoritesEmpty"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_empty);
    column->addWidget(m_columns);
}

// Makes only the fixed parts of a card; update() sets the count and the links each time. The click
// handler copies the kind, because the reference passed in may be gone by the time of a click.
HubCard* FavoritesHub::makeCard(const QString& kind)
{
    auto* card = new HubCard(referenceKindIcon(kind), kindLabel(kind), QString());
    card->setObjectName(QStringLiteral("favoritesCard_") + kind);
    auto* view = ghostLink(QStringLiteral("View in list"), QStringLiteral("favoritesViewInList_") + kind);
    connect(view, &QPushButton::clicked, this, [this, kind] { goTo(this, listOf(kind)); });
    card->addFooterAction(view);
    return card;
}

void FavoritesHub::update(const std::vector<CatalogEntry>& starred)
{
    // A hash has no fixed order, so this list remembers the kinds in the order they first appear,
    // which becomes the order of the cards.
    QStringList kinds;
    QHash<QString, QList<HubLinkEntry>> links;
    for (const CatalogEntry& entry : starred) {
        // Has to be tested before links[entry.kind] below, which adds the kind to the hash.
        if (!links.contains(entry.kind))
            kinds.append(entry.kind);
        // The link opens the list of the entry's kind, not the entry itself.
        const QString to = listOf(entry.kind);
        links[entry.kind].append({IconId("star"), entry.name, kindSingular(entry.kind), true,
                                  [this, to] { goTo(this, to); },
                                  QStringLiteral("favoritesLink_") + entry.uuid});
    }
    m_empty->setVisible(starred.empty());
    m_columns->setVisible(!starred.empty());
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (links.contains(it.key())) {
            ++it;
            continue;
        }
        // deleteLater() waits for the event loop, so the card is hidden first to disappear at
        // once. Waiting also lets a click handler of that card finish if it led to this update.
        it.value()->hide();
        it.value()->deleteLater();
        it = m_cards.erase(it);
    }
    QList<QWidget*> cards;
    for (const QString& kind : kinds) {
        // Gives null for a kind that has no card yet.
        HubCard* card = m_cards.value(kind);
        if (!card) {
            card = makeCard(kind);
            m_cards.insert(kind, card);
        }
        // At least 1, since a kind is listed only through an entry; one gives "1 favorite", two
        // give "2 favorites".
        const qsizetype count = links[kind].size();
        card->setSubtitle(QString::number(count) +
                          (count == 1 ? QStringLiteral(" favorite") : QStringLiteral(" favorites")));
        card->setLinks(links[kind]);
        cards.append(card);
    }
    // Also called with an empty list, so that the columns let go of the removed cards.
    m_columns->setCards(cards);
}

} // namespace rurevuru

#include "moc_favorites_hub.cpp"
