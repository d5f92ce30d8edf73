#pragma once

#include "data/store/models.h"
#include "features/characters/builder/character_builder_screen_state.h"
#include "features/characters/builder/option_map_page.h"
#include "state/stream_value.h"
#include "state/watch_member.h"
#include "ui/route_page.h"

#include <QHash>
#include <QTransform>

#include <array>
#include <optional>
#include <vector>

class QBoxLayout;

namespace rurevuru {

struct CharacterCreatorOptions;

namespace builder {
class BuilderHeader;
class BuilderMap;
class BuilderPanel;
class MapCard;
} // namespace builder

// The page of /characters/builder: the reference catalog as a radial option map with six
// hubs, one pick per hub, and a side panel listing the open hub's options. A character's
// race, subrace, background and class can be loaded, changed and saved back into its
// sheet; with no character, Save opens the creator with the picks. Everything else stays
// in memory while the page is shown.
class CharacterBuilderScreen : public RoutePage
{
    Q_OBJECT

public:
    // Where the panel stands beside the map (see builder::placeMapAndPanel).
    static constexpr int kRowWidth = builder::kPanelRowWidth;
    static constexpr int kDesktopRowWidth = builder::kDesktopPanelRowWidth;
    static constexpr int kPanelWidth = builder::kPanelWidth;

    explicit CharacterBuilderScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);
    ~CharacterBuilderScreen() override;

    const CharacterBuilderScreenState& screenState() const { return m_state; }

    std::optional<QString> selectedForHub(const QString& hubId) const
    {
        return m_state.selectedForHub(hubId);
    }
    std::vector<CatalogEntry> catalogOf(const QString& kind) const { return m_state.catalogOf(kind); }
    std::vector<CatalogEntry> hubItems(const QString& hubId) const { return m_state.hubItems(hubId); }

    void openHub(const QString& hubId);
    void setSource(const QString& source);
    void setPick(const QString& hubId, const QString& name);
    void setSubrace(const QString& name);
    void loadCharacter(const std::optional<QString>& uuid);
    void save();
    // Multiplies the map's scale keeping its origin in place; refused outside 0.55 to 1.8.
    bool zoomBy(double factor);
    // Back to the whole diagram, fitted to the view and centred, as the page opens.
    void resetView();
    // Content coordinates of the map to the view: the page's view transform.
    QTransform transform() const;

    builder::BuilderHeader* header() const { return m_header; }
    builder::MapCard* mapCard() const { return m_mapCard; }
    builder::BuilderMap* map() const;
    builder::BuilderPanel* panel() const { return m_panel; }
    // Whether the panel stands beside the map now.
    bool panelBeside() const { return m_beside; }

protected:
    void render() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followLists();
    void placePanel();
    // In the narrow column: the map's height and the panel's under it.
    void openCreator(const CharacterCreatorOptions& options);
    const QString& subtitleOf(const CatalogEntry& entry);

    CharacterBuilderScreenState m_state;
    WatchMember<StreamValue<std::vector<Character>>> m_characters;
    std::array<WatchMember<StreamValue<std::vector<CatalogEntry>>>, 6> m_catalogs;
    // Subtitles by entry, kept while the entry's data stays the same.
    QHash<QString, std::pair<CatalogEntry, QString>> m_subtitles;

    builder::BuilderHeader* m_header = nullptr;
    builder::MapCard* m_mapCard = nullptr;
    builder::BuilderPanel* m_panel = nullptr;
    QBoxLayout* m_body = nullptr;
    bool m_beside = true;
};

} // namespace rurevuru
