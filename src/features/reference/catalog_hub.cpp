#include "features/reference/catalog_hub.h"

#include "features/reference/hub_card.h"
#include "features/reference/hub_columns.h"
#include "ui/app_navigation.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

QString entriesText(int count)
{
    // Every count line reads "entries", one included.
    return QString::number(count) + QStringLiteral(" entries");
}

} // namespace

CatalogHub::CatalogHub(std::function<void()> addHomebrew, QWidget* parent)
    : QWidget(parent), m_addHomebrew(std::move(addHomebrew)), m_columns(new HubColumns)
{
    setObjectName(QStringLiteral("catalogHub"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_columns);

    m_favorites = new HubCard(IconId("star"), QStringLiteral("Favorites"),
                              QStringLiteral("Recently starred catalog entries"));
    m_favorites->setObjectName(QStringLiteral("hubFavoritesCard"));
    auto* allFavorites = ghostLink(QStringLiteral("View all"), QStringLiteral("hubFavoritesViewAll"));
    connect(allFavorites, &QPushButton::clicked, this,
            [this] { go(QStringLiteral("/reference?filter=favorites")); });
    m_favorites->addFooterAction(allFavorites);
    m_favorites->hide();

    m_homebrew = new HubCard(IconId("flask-conical"), QStringLiteral("Homebrew"),
                             QStringLiteral("Custom and third-party catalog lists"));
    m_homebrew->setObjectName(QStringLiteral("hubHomebrewCard"));
    auto* allHomebrew = ghostLink(QStringLiteral("View all"), QStringLiteral("hubHomebrewViewAll"));
    connect(allHomebrew, &QPushButton::clicked, this,
            [this] { go(QStringLiteral("/reference?filter=homebrew")); });
    auto* add = outlineLink(QStringLiteral("hubHomebrewAdd"));
    connect(add, &QPushButton::clicked, this, [this] {
        if (m_addHomebrew)
            m_addHomebrew();
    });
    m_homebrew->addFooterAction(allHomebrew);
    m_homebrew->addFooterAction(add);

    QList<QWidget*> cards{m_favorites, m_homebrew};
    for (const CatalogGroup& group : catalogGroups()) {
        m_homebrewGroups.append(groupCard(group, true));
        cards.append(m_homebrewGroups.last());
    }
    auto* edition = new HubCard(IconId("book-open"), QStringLiteral("5th Edition"),
                                QStringLiteral("Official catalog lists used by character sheets"));
    edition->setObjectName(QStringLiteral("hubEditionCard"));
    auto* allSrd = ghostLink(QStringLiteral("View all"), QStringLiteral("hubEditionViewAll"));
    connect(allSrd, &QPushButton::clicked, this, [this] { go(QStringLiteral("/reference?filter=srd")); });
    edition->addFooterAction(allSrd);
    cards.append(edition);
    for (const CatalogGroup& group : catalogGroups()) {
        m_srdGroups.append(groupCard(group, false));
        cards.append(m_srdGroups.last());
    }
    m_cards = cards;
    m_columns->setCards(cards);
}

HubCard* CatalogHub::groupCard(const CatalogGroup& group, bool homebrew)
{
    const qsizetype resources = qsizetype(group.resources.size());
    const QString subtitle =
        homebrew ? QStringLiteral("Homebrew")
                 : QString::number(resources) +
                       (resources == 1 ? QStringLiteral(" catalog") : QStringLiteral(" catalogs"));
    auto* card = new HubCard(IconId(group.icon), group.title, subtitle);
    card->setObjectName((homebrew ? QStringLiteral("hubHomebrewGroup_") : QStringLiteral("hubSrdGroup_")) +
                        group.key);
    if (!homebrew) {
        auto* view = ghostLink(QStringLiteral("View group"), QStringLiteral("hubViewGroup_") + group.key);
        const QString key = group.key;
        connect(view, &QPushButton::clicked, this,
                [this, key] { go(QStringLiteral("/reference?filter=srd&group=") + key); });
        card->addFooterAction(view);
    }
    return card;
}

void CatalogHub::update(const std::vector<CatalogEntry>& entries, const QSet<QString>& favorites,
                        const CatalogTypeCounts& counts)
{
    QList<HubLinkEntry> starred;
    int homebrewCount = 0;
    for (const CatalogEntry& entry : entries) {
        if (entry.isHomebrew)
            ++homebrewCount;
        if (starred.size() < kFavoriteLinks && favorites.contains(entry.uuid)) {
            const QString to = QStringLiteral("/reference?filter=favorites&kind=") + entry.kind;
            starred.append({IconId("star"), entry.name, entry.kind, true, [this, to] { go(to); },
                            QStringLiteral("hubFavorite_") + entry.uuid});
        }
    }
    const bool hadFavorites = !m_favorites->isHidden();
    m_favorites->setLinks(starred);
    m_favorites->setVisible(!starred.isEmpty());
    // The cards are dealt again when the favourites card comes or goes.
    if (hadFavorites != !starred.isEmpty())
        m_columns->setCards(m_cards);

    m_homebrew->setLinks(
        {{IconId("flask-conical"), QStringLiteral("All homebrew"), entriesText(homebrewCount), false,
          [this] { go(QStringLiteral("/reference?filter=homebrew")); }, QStringLiteral("hubAllHomebrew")}});
    const auto& groups = catalogGroups();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        QList<HubLinkEntry> homebrewLinks;
        QList<HubLinkEntry> srdLinks;
        for (const CatalogResource& resource : groups[g].resources) {
            const QString hb = resourceHref(QStringLiteral("homebrew"), resource);
            const QString srd = resourceHref(QStringLiteral("srd"), resource);
            homebrewLinks.append({IconId(resource.icon), resource.title,
                                  entriesText(counts.value(QStringLiteral("hb:") + resource.key, 0)), false,
                                  [this, hb] { go(hb); }, QStringLiteral("hubHomebrewLink_") + resource.key});
            srdLinks.append({IconId(resource.icon), resource.title,
                             entriesText(counts.value(QStringLiteral("srd:") + resource.key, 0)), false,
                             [this, srd] { go(srd); }, QStringLiteral("hubSrdLink_") + resource.key});
        }
        m_homebrewGroups[qsizetype(g)]->setLinks(homebrewLinks);
        m_srdGroups[qsizetype(g)]->setLinks(srdLinks);
    }
}

void CatalogHub::go(const QString& location) const
{
    goTo(this, location);
}

} // namespace rurevuru

#include "moc_catalog_hub.cpp"
