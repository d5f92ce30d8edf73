#pragma once

#include "data/store/models.h"
#include "state/stream_value.h"
#include "state/watch_member.h"
#include "ui/route_page.h"
#include "widgets/keyed_row_list.h"

#include <QColor>
#include <QDateTime>
#include <QHash>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace rurevuru {

class DashListRow;
class DashPanel;
class ResponsiveGrid;
class StatCard;
class WelcomeRow;

// One row of the merged NPC panel: a full NPC sheet or a lite card.
struct DashNpc
{
    QString name;
    QString meta;
    QString route;
    Timestamp updatedAt;
};

// What one panel row shows, keyed by the record it stands for.
struct DashRowItem
{
    QString key;
    QString title;
    QString meta;
    QString route;
    bool favorite = false;
    std::optional<QColor> dot;
    bool operator==(const DashRowItem&) const = default;
};

// The page of /: the user's table at a glance. A greeting with quick buttons, four figures
// and four short lists, each leading to its page. It keeps nothing of its own and writes
// nothing; lists that have not arrived (or failed) read as empty.
class DashboardScreen : public RoutePage
{
    Q_OBJECT

public:
    static constexpr int kRecentCharacters = 5;
    static constexpr int kCampaigns = 5;
    static constexpr int kUpcoming = 6;
    static constexpr int kNpcs = 5;
    static const QColor kPersonalDot;
    static const QColor kCampaignDot;

    explicit DashboardScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);
    ~DashboardScreen() override;

    // "Elf · Wizard / Cleric · Lv 7"; "—" for a sheet that cannot be read.
    static QString characterMeta(const Character& character);
    // "Full sheet · Wizard · Lv 3"; "Full sheet" for a sheet that cannot be read.
    static QString sheetNpcMeta(const Character& character);
    // "Lite · Merchant · 3".
    static QString liteNpcMeta(const Npc& npc);
    // "Tue, Mar 5 · 7:30 PM" of the moment in local time.
    static QString sessionFmt(const QDateTime& moment);

    static int statColumns(int pageWidth);
    static int panelColumns(int pageWidth);

    // Favourites first, then the newest; at most `limit`. The list itself stays as it is.
    static std::vector<const Character*> recentCharacters(const std::vector<Character>& list, int limit);
    static std::vector<const Campaign*> newestCampaigns(const std::vector<Campaign>& list, int limit);
    // Sessions starting at `now` or later, earliest first.
    static std::vector<const CalendarSession*> upcomingSessions(const std::vector<CalendarSession>& list,
                                                                const Timestamp& now, int limit);
    // NPC sheets then every card, newest first.
    static std::vector<DashNpc> npcRows(const std::vector<Character>& sheets, const std::vector<Npc>& npcs,
                                        int limit,
                                        const std::function<QString(const Character&)>& sheetMeta = {});
    // "Personal", the campaign's name, or "Campaign" when it is not among the campaigns.
    static QString sessionOwner(const CalendarSession& session, const std::vector<Campaign>& campaigns);

    WelcomeRow* welcomeRow() const { return m_welcome; }
    ResponsiveGrid* statGrid() const { return m_statGrid; }
    ResponsiveGrid* panelGrid() const { return m_panelGrid; }
    StatCard* statCard(int index) const { return m_stats[index]; }
    DashPanel* panel(int index) const { return m_panels[index]; }
    // Whether the greeting or the cards still wait for the page's first frame to be drawn.
    bool cardsHeld() const { return m_heldGroups > 0; }

protected:
    void render() override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBody(QVBoxLayout* page);
    void buildStats();
    void buildPanels();
    DashPanel* makePanel(int index, DashPanel* panel);
    void applyWidth(int width);
    void newCharacter(bool asNpc);
    void renderStats(const std::vector<Npc>& npcs, const std::vector<Character>& sheets,
                     const CalendarSession* next);
    void showRows(int index, const std::vector<DashRowItem>& items);
    QString cachedMeta(const Character& character, bool npcSheet);
    void holdCards();
    QList<QWidget*> cardGroup(int group) const;
    void releaseNextGroup();

    WatchMember<StreamValue<std::vector<Character>>> m_characters;
    WatchMember<StreamValue<std::vector<Campaign>>> m_campaigns;
    WatchMember<StreamValue<std::vector<Npc>>> m_npcs;
    WatchMember<StreamValue<std::vector<Character>>> m_sheetNpcs;
    WatchMember<StreamValue<std::vector<CalendarSession>>> m_sessions;

    QScrollArea* m_scroll = nullptr;
    WelcomeRow* m_welcome = nullptr;
    ResponsiveGrid* m_statGrid = nullptr;
    ResponsiveGrid* m_panelGrid = nullptr;
    StatCard* m_stats[4] = {};
    DashPanel* m_panels[4] = {};
    std::unique_ptr<KeyedRowList<DashRowItem, DashListRow>> m_rows[4];
    // Card groups not drawn yet, the lowest on the page last.
    int m_heldGroups = 0;
    // The panels' empty states are handed to their lists at the first render.
    bool m_emptyStatesGiven = false;
    // What is watched for its first paint before the next group is let draw.
    QList<QWidget*> m_awaitedPaint;
    // Counts the holds, so that a release on its way from an earlier one is dropped.
    int m_holds = 0;

    // A sheet's meta line, kept while its document stays the same: an autosave re-delivers
    // every list, and only the shown rows need their sheets read.
    struct MetaMemo
    {
        QString sheetJson;
        QString meta;
    };
    QHash<QString, MetaMemo> m_metas;
};

} // namespace rurevuru
