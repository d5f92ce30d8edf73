#pragma once

#include "data/store/models.h"
#include "features/characters/builder/option_map_page.h"
#include "features/characters/guild/action_guild_screen_state.h"
#include "state/stream_value.h"
#include "state/watch_member.h"
#include "ui/route_page.h"

#include <QTransform>

#include <array>
#include <optional>
#include <vector>

class QBoxLayout;

namespace rurevuru {

namespace guild {
class GuildMap;
class GuildMapCard;
class GuildPanel;
} // namespace guild

// The page of /characters/action-guild: what a character can do on a turn, as a radial map
// of six hubs (timing, actions, situations, weapons, spells, conditions) and a side panel
// listing the open hub's options. Options are pinned per hub to keep several paths in mind;
// pins, filters, the chosen character and the view live in memory while the page is shown.
class ActionGuildScreen : public RoutePage
{
    Q_OBJECT

public:
    // Where the panel stands beside the map (see builder::placeMapAndPanel).
    static constexpr int kRowWidth = builder::kPanelRowWidth;
    static constexpr int kDesktopRowWidth = builder::kDesktopPanelRowWidth;
    static constexpr int kPanelWidth = builder::kPanelWidth;

    explicit ActionGuildScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);
    ~ActionGuildScreen() override;

    // The trimmed id; none when absent or blank.
    std::optional<QString> selectedId() const;

    const ActionGuildScreenState& screenState() const { return m_state; }
    std::vector<CatalogEntry> catalogOf(const QString& kind) const { return m_state.catalogOf(kind); }
    std::vector<GuildItem> hubItems(const QString& hubId) const { return m_state.hubItems(hubId); }

    void openHub(const QString& hubId);
    void setSource(const QString& source);
    void togglePin(const QString& hubId, const QString& itemId);
    void chooseCharacter(const QString& uuid);
    // Multiplies the map's scale keeping its origin in place; refused outside 0.55 to 1.8.
    bool zoomBy(double factor);
    // Back to the whole diagram, fitted to the view and centred, as the page opens.
    void resetView();
    // Content coordinates of the map to the view: the page's view transform.
    QTransform transform() const;

    guild::GuildMapCard* mapCard() const { return m_mapCard; }
    guild::GuildMap* map() const;
    guild::GuildPanel* panel() const { return m_panel; }
    // Whether the panel stands beside the map now.
    bool panelBeside() const { return m_beside; }

protected:
    void render() override;
    void routeChanged() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildTitle();
    void connectParts();
    void followLists();
    void placePanel();
    // In the narrow column: the map's height and the panel's under it.

    ActionGuildScreenState m_state;
    WatchMember<StreamValue<std::vector<Character>>> m_characters;
    std::array<WatchMember<StreamValue<std::vector<CatalogEntry>>>, 2> m_catalogs;

    guild::GuildMapCard* m_mapCard = nullptr;
    guild::GuildPanel* m_panel = nullptr;
    QBoxLayout* m_body = nullptr;
    bool m_beside = true;
    QWidget* m_title = nullptr;
};

} // namespace rurevuru
