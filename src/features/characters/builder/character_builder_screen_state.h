#pragma once

#include "data/store/models.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/builder/builder_map_layout.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace rurevuru {

// One hub of the builder and the catalog kind it lists.
struct BuilderHubRow
{
    builder::BuilderHub hub;
    QString catalogKind;
};
// The six hubs in map order.
const std::array<BuilderHubRow, 6>& builderHubs();

// What every rebuild of the builder derives from its state and the lists it follows.
struct BuilderView
{
    // Player characters, neither NPC nor archived, by name in lower case.
    std::vector<Character> characters;
    BuilderHubRow activeHub;
    std::vector<CatalogEntry> items;
    // The items whose name holds the filter text.
    std::vector<CatalogEntry> panelOptions;
    std::optional<QString> pick;
    std::optional<CatalogEntry> selectedEntry;
    // The pick first, then the other items, at most six.
    QStringList mapOptions;
    QString centreLabel;
    std::map<QString, int> hubCounts;
    QStringList subraces;
};

// A sheet the builder's Save writes back.
struct BuilderSave
{
    Character character;
    SheetData sheet;
};

// The character builder's form: the open hub, the source filter, the chosen character and
// one pick per hub, all in memory until Save. It holds no widgets; the page feeds it the
// lists it follows and reads what to show after every change.
class CharacterBuilderScreenState
{
public:
    static constexpr int kMapOptions = 6;

    QString filter;
    QString source = QStringLiteral("srd");
    QString activeHub = QStringLiteral("race");
    std::optional<QString> characterUuid;
    std::optional<QString> racePick;
    std::optional<QString> subracePick;
    std::optional<QString> classPick;
    std::optional<QString> backgroundPick;
    std::optional<QString> skillPick;
    std::optional<QString> gearPick;
    std::optional<QString> magicPick;

    // The latest list of a catalog kind, or of the characters; empty while loading or failed.
    void setCatalog(const QString& kind, std::vector<CatalogEntry> entries);
    void setCharacters(const std::vector<Character>& characters);
    // The player characters a rebuild lists.
    const std::vector<Character>& characters() const { return m_characters; }

    std::optional<QString> selectedForHub(const QString& hubId) const;
    std::vector<CatalogEntry> catalogOf(const QString& kind) const;
    // How many entries catalogOf would give.
    int countOf(const QString& kind) const;
    std::vector<CatalogEntry> hubItems(const QString& hubId) const;
    static QStringList subracesOf(const std::optional<CatalogEntry>& entry);
    static QString optionSubtitle(const CatalogEntry& entry);

    void setPick(const QString& hubId, const QString& name);
    // Chooses a character (none for "Catalog only") and takes its sheet's picks.
    void loadCharacter(const std::optional<QString>& uuid);
    // The sheet Save writes for the chosen character; none when no character is chosen,
    // it is gone, or its stored sheet is no JSON object.
    std::optional<BuilderSave> saveFor() const;

    BuilderView derive() const;
    builder::BuilderMapInput mapInput(const BuilderView& view) const;

private:
    const Character* chosen() const;

    std::map<QString, std::vector<CatalogEntry>> m_catalogs;
    std::vector<Character> m_characters;
};

} // namespace rurevuru
