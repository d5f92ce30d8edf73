#pragma once

#include "data/store/models.h"
#include "data/documents/session_hub_meta.h"
#include "features/sessions/session_detail_screen_state.h"
#include "features/sessions/session_tool_card.h"
#include "state/pins_timer_controller.h"
#include "state/stream_value.h"
#include "state/watch_member.h"
#include "ui/route_page.h"

#include <array>
#include <chrono>
#include <memory>
#include <vector>

class QScrollArea;

namespace rurevuru {

class CatalogSearchRow;
class ControllerTimer;
class GiftsCard;
class HandoutsCard;
class LinkedReferencesCard;
class PollsCard;
class RelatedCard;
class SafetyToolsCard;
class SessionHeader;
class SessionNotesCard;
class StarsWishesCard;
class TableTimerCard;
class TextLabel;

// Where the session tools (polls, gifts, Stars & Wishes, linked references, handouts,
// related entries) stand on the page, in page order. Stars & Wishes stands beside the
// notes from 980 pixels on.
enum class SessionToolSlot { polls, gifts, starsWishes, links, handouts, related };

// The page of /calendar/sessions/:uuid: one calendar session as the table's working sheet,
// with the shared table timer, the safety tools, the notes and the tools that fill the
// session document. It writes only when one of its buttons is pressed; nothing typed is
// lost to a change that arrives meanwhile.
class SessionDetailScreen : public RoutePage, private SessionToolHost
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kRepaint{250};
    static constexpr int kNotesBesideFrom = 980;

    explicit SessionDetailScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);
    ~SessionDetailScreen() override;

    QString uuid() const;
    bool isShowingSession() const;
    SessionDetailScreenState& screenState() { return m_state; }
    const SessionHubMeta& currentDocument() const { return m_meta; }

    // What a tool's card is made with: the page's state, its document and its one write.
    SessionToolHost& toolHost() { return *this; }
    // Places a tool's card in its slot; a card that is a SessionToolCard draws with the page.
    void placeToolCard(SessionToolSlot slot, QWidget* card);
    QWidget* toolSlot(SessionToolSlot slot) const { return m_slots[std::size_t(slot)]; }

    SessionHeader* header() const { return m_header; }
    TableTimerCard* timerCard() const { return m_timerCard; }
    SafetyToolsCard* safetyCard() { return finishFirstView(), m_safetyCard; }
    TextLabel* closingLine() const { return m_closing; }
    // The tools below the first view are made a card a turn once the page has painted; each
    // of these makes whatever is still to come first.
    SessionNotesCard* notesCard() { return finishTools(), m_notesCard; }
    PollsCard* pollsCard() { return finishTools(), m_pollsCard; }
    GiftsCard* giftsCard() { return finishTools(), m_giftsCard; }
    StarsWishesCard* starsWishesCard() { return finishTools(), m_starsCard; }
    LinkedReferencesCard* linksCard() { return finishTools(), m_linksCard; }
    HandoutsCard* handoutsCard() { return finishTools(), m_handoutsCard; }
    RelatedCard* relatedCard() { return finishTools(), m_relatedCard; }
    // Whether every tool's card is made and shown.
    bool toolsMade() const { return m_nextTool >= kTools && m_madeCard == nullptr; }

    // The safety tools, the last part of the first view, and the page's first fill.
    bool makeNextPart() override;

protected:
    void render() override;
    void showEvent(QShowEvent* event) override;
    void routeChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildNotFound();
    QWidget* buildBody();
    QWidget* slotWidget(SessionToolSlot slot, QWidget* parent);
    void finishFirstView();
    static constexpr int kTools = 7;
    // Takes the next step of making the tools' cards; false once every card is shown.
    bool stepTools();
    // Makes the next tool's card in its slot, which stays hidden.
    void makeNextTool();
    // Shows the card made last and draws it.
    void showMadeTool();
    void makeToolsLater();
    void finishTools();
    // Puts the cards made after the page in Tab's order, in page order, after the safety tools.
    void chainTools();
    // The two catalog search rows share one kind and one query.
    void joinSearchRows(CatalogSearchRow* first, CatalogSearchRow* second);
    QString author() const;
    void renderSession(const CalendarSession& session);
    // Draws the tool cards from `from` on with the session as it stands.
    void renderToolCards(const CalendarSession& session, const std::optional<Campaign>& campaign,
                         std::size_t from);
    std::optional<Campaign> campaignOf(const CalendarSession& session) const;
    void placeCard(SessionToolSlot slot, QWidget* card);
    void ensureRepaintTimer();
    void onTimerChanged();

    // SessionToolHost
    SessionDetailScreenState& pageState() override { return m_state; }
    SessionHubMeta& document() override { return m_meta; }
    bool persist(std::optional<bool> starsPrompted = std::nullopt) override;
    QString actionTime() const override;

    SessionDetailScreenState m_state;
    // The document decoded from the row at its last delivery, and the text it came from.
    SessionHubMeta m_meta;
    QString m_decodedFrom;
    bool m_decoded = false;
    std::optional<CalendarSession> m_session;

    WatchMember<StreamValue<std::vector<CalendarSession>>> m_sessions;
    WatchMember<StreamValue<std::vector<Campaign>>> m_campaigns;
    WatchMember<StreamValue<std::vector<CampaignMember>>> m_members;
    WatchMember<StreamValue<std::vector<Character>>> m_characters;
    WatchMember<StreamValue<std::vector<Npc>>> m_npcs;
    WatchMember<PinsTimerController> m_timer;
    std::unique_ptr<ControllerTimer> m_repaint;

    QWidget* m_notFound = nullptr;
    QScrollArea* m_scroll = nullptr;
    SessionHeader* m_header = nullptr;
    TableTimerCard* m_timerCard = nullptr;
    SafetyToolsCard* m_safetyCard = nullptr;
    SessionNotesCard* m_notesCard = nullptr;
    QWidget* m_notesSlot = nullptr;
    TextLabel* m_closing = nullptr;
    PollsCard* m_pollsCard = nullptr;
    GiftsCard* m_giftsCard = nullptr;
    StarsWishesCard* m_starsCard = nullptr;
    LinkedReferencesCard* m_linksCard = nullptr;
    HandoutsCard* m_handoutsCard = nullptr;
    RelatedCard* m_relatedCard = nullptr;
    std::array<QWidget*, 6> m_slots{};
    std::vector<SessionToolCard*> m_toolCards;
    int m_nextTool = 0;
    // The card made last, still hidden in its slot, and whether it has been styled.
    QWidget* m_madeCard = nullptr;
    QWidget* m_madeBox = nullptr;
    bool m_madeStyled = false;
};

} // namespace rurevuru
