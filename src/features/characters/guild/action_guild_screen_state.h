#pragma once

#include "data/store/models.h"
#include "features/characters/guild/guild_hub.h"
#include "features/characters/guild/guild_map_layout.h"
#include "router/location.h"

#include <QSet>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace rurevuru {

// What every rebuild of the action guild derives from its state and the lists it follows.
struct GuildView
{
    // Player characters, neither NPC nor archived, by name in lower case.
    std::vector<Character> characters;
    GuildHub activeHub;
    std::vector<GuildItem> items;
    // The first items, those the map fans.
    std::vector<GuildItem> mapItems;
    QString centreLabel;
    std::map<QString, int> hubCounts;
    QSet<QString> pinned;
};

// The action guild's form: the open hub, the source and text filters, the chosen character
// and the pins of each hub, all in memory while the page is shown. It holds no widgets; the
// page feeds it the lists it follows and reads what to show after every change.
class ActionGuildScreenState
{
public:
    QString filter;
    QString source = QStringLiteral("srd");
    QString activeHub = QStringLiteral("timing");
    std::optional<QString> characterUuid;

    // The latest list of a catalog kind ("item" or "spell"), or of the characters; empty
    // while loading or failed.
    void setCatalog(const QString& kind, std::vector<CatalogEntry> entries);
    void setCharacters(const std::vector<Character>& characters);
    const std::vector<Character>& characters() const { return m_characters; }

    // The entries of a kind the source keeps, in the catalog's order.
    std::vector<CatalogEntry> catalogOf(const QString& kind) const;
    // The hub's options after both filters; empty for an unknown hub.
    std::vector<GuildItem> hubItems(const QString& hubId) const;
    // How many options hubItems would give, without making them.
    int hubCount(const QString& hubId) const;

    // Pins or unpins the item in the hub's own set and opens that hub.
    void togglePin(const QString& hubId, const QString& itemId);
    QSet<QString> pinsOf(const QString& hubId) const;
    // The character (none for "Catalog only"); blank text counts as none.
    void chooseCharacter(const QString& uuid);

    // Where both builder buttons go: the builder, with the chosen character as its id.
    Location builderPath() const;
    QString centreLabel() const;

    GuildView derive() const;
    guild::GuildMapInput mapInput(const GuildView& view) const;

private:
    std::map<QString, std::vector<CatalogEntry>> m_catalogs;
    std::vector<Character> m_characters;
    std::map<QString, QSet<QString>> m_pins;
};

} // namespace rurevuru
