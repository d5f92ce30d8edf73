#pragma once

#include "data/store/models.h"
#include "state/stream_value.h"
#include "state/watch_member.h"
#include "ui/route_page.h"

#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QKeyEvent;
class QVBoxLayout;

namespace rurevuru {

class AppDatabase;
class AsyncStateView;
class CombatHeader;
class CombatSidebar;
class EncounterArea;
class EncounterMain;
class NoActiveEncounter;
struct CustomFoeInput;

// The page of /combat: one encounter at a time with its roster, turns and log, the start
// card while none is on screen, and the campaign's saved encounters. The space bar steps
// the turn while the page or one of its controls (not a text field) has focus. The page
// keeps its selection and typed texts for as long as the program runs.
class CombatScreen : public RoutePage
{
    Q_OBJECT

public:
    explicit CombatScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);
    ~CombatScreen() override;

    // The encounter the user chose to show; none shows the first active one.
    const std::optional<QString>& selectedUuid() const { return m_selected; }
    // The encounter on screen, as last drawn.
    const std::optional<Encounter>& shownEncounter() const { return m_shown; }

    void startEncounter(const QString& typedName);
    void endEncounter();
    // Steps the shown encounter on from its stored round and turn, so that presses made
    // before the last one came back each take one step.
    void nextTurn();
    void addPartyRoster();
    void addCustomFoe(const CustomFoeInput& input);
    void addNote(const QString& trimmedText);
    void downloadLog();
    void copyLog();
    // Adds the log's lines to the notes of the session the page was opened from.
    void saveToSession();
    void togglePin(const QString& encounterUuid);
    void openEncounter(const QString& encounterUuid);

    AsyncStateView* stateView() const { return m_view; }
    CombatHeader* header() const { return m_header; }
    // Made the first time the page shows no encounter; null until then.
    NoActiveEncounter* startCard() const { return m_start; }
    EncounterArea* encounterArea() const { return m_area; }
    EncounterMain* roster() const { return m_main; }
    // Made in the turns after the page's first view; null until it joins the page.
    CombatSidebar* sidebar() const { return m_sidebar; }
    // Whether the sidebar or roster cards are still to come.
    bool opening() const override;

protected:
    void render() override;
    void routeChanged() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildBody(QWidget* parent);
    void connectActions();
    void makeSidebar();
    void makeSidebarParts(CombatSidebar* sidebar);
    void joinSidebar(CombatSidebar* sidebar);
    // Runs the step in a later turn of its own in which the roster makes no card, after the
    // steps asked for before it.
    void afterRoster(std::function<void()> step);
    void scheduleStep();
    NoActiveEncounter* ensureStartCard();
    void renderData(const std::vector<Encounter>& encounters);
    void followCounts();
    // Follows the roster and log of the encounter on screen (none: lets them go).
    void followShown(const QString& uuid);
    // Follows the log of the encounter followed.
    void followLog();
    // Tells the shell which encounter is on screen, for the breadcrumbs.
    void publishShown(const std::optional<QString>& uuid);
    // A Space for the turn: no modifier, a live encounter on screen, and sent to the page
    // or a control of it that is not a text input.
    bool isTurnKey(QObject* receiver, const QKeyEvent* event) const;
    AppDatabase& db() const;

    WatchMember<StreamValue<std::vector<Encounter>>> m_encounters;
    WatchMember<StreamValue<std::vector<Campaign>>> m_campaigns;
    WatchMember<StreamValue<std::vector<EntityPin>>> m_pins;
    WatchMember<StreamValue<std::map<QString, std::int64_t>>> m_counts;
    WatchMember<StreamValue<std::vector<Combatant>>> m_combatants;
    WatchMember<StreamValue<std::vector<CombatLog>>> m_log;
    // What "Add party roster" reads when pressed, kept current meanwhile.
    WatchMember<StreamValue<std::vector<Character>>> m_characters;
    WatchMember<StreamValue<std::vector<CampaignMember>>> m_members;
    WatchMember<StreamValue<std::vector<Npc>>> m_npcs;
    QString m_followed;
    bool m_logDelivered = true;
    bool m_countsAsked = false;
    std::deque<std::function<void()>> m_steps;
    bool m_stepQueued = false;

    std::optional<QString> m_selected;
    // The campaign the page was opened for ("campaign" in the query: a session's Combat button).
    std::optional<QString> m_askedCampaign;
    // The session the page was opened from ("session" in the query), whose notes take the log.
    std::optional<QString> m_askedSession;
    std::optional<Encounter> m_shown;
    std::optional<QString> m_scopeId;
    std::optional<QString> m_scopeCampaign;
    std::optional<QString> m_firstActive;
    std::vector<Combatant> m_roster;
    std::vector<CombatLog> m_lines;

    AsyncStateView* m_view = nullptr;
    CombatHeader* m_header = nullptr;
    NoActiveEncounter* m_start = nullptr;
    EncounterArea* m_area = nullptr;
    EncounterMain* m_main = nullptr;
    CombatSidebar* m_sidebar = nullptr;
    QVBoxLayout* m_column = nullptr;
};

} // namespace rurevuru
