#pragma once

#include "data/documents/session_hub_meta.h"
#include "data/store/models.h"
#include "data/store/session_changes.h"

#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace rurevuru {

class AppDatabase;
class AppTextField;
class PinsTimerController;

// The text fields of the session page, each a place for what the user is typing. The
// tool cards bind the widget that shows one; until then its text lives here.
enum class SessionField {
    summary,
    recap,
    prepNotes,
    gmNotes,
    star,
    wish,
    pollQuestion,
    pollOptions,
    giftName,
    giftNote,
    safetyNote,
    catalogQuery,
    relatedLabel,
    relatedNote,
    handoutCaption,
};
inline constexpr int kSessionFieldCount = 15;

// The session page's own state while it is open: the typed texts and choices of its
// cards, and the rules of its one write. Nothing of it is stored.
//
// The four note fields and the Star and Wish drafts remember the stored value they were
// last filled with or written as. A field still showing that value follows the row: each
// delivery fills it with what is stored now, so a co-GM's edit pulled in meanwhile shows and
// is never written back over. A field the user changed keeps the typing, and only changed
// fields are sent with the next write.
class SessionDetailScreenState
{
public:
    SessionDetailScreenState();

    QString text(SessionField field) const;
    // Replaces the text, in the bound widget too.
    void setText(SessionField field, const QString& text);
    // The widget that shows the field from now on; it takes the text held so far.
    void bind(SessionField field, AppTextField* widget);
    AppTextField* widget(SessionField field) const;

    // Choices of the cards.
    QString pollType = QStringLiteral("Decision");
    bool pollMulti = false;
    std::optional<QString> pollFormOpen;
    std::optional<QString> giftCharacter;
    QString giftType = QStringLiteral("Item");
    bool giftToSheet = true;
    std::optional<QString> linkCharacter;
    std::optional<QString> linkNpc;
    QString catalogKind = QStringLiteral("Items");
    std::optional<QString> safetySignal;
    bool lockedFromPlayers = false;

    bool isHydrated() const { return m_hydrated; }
    // Another session takes the page: the next hydrate fills every field afresh.
    void dehydrate() { m_hydrated = false; }
    // The first call fills the six stored fields from the session; later calls bring the
    // ones the user has not changed up to the stored values.
    void hydrate(const CalendarSession& session);
    // The same, with the session's document already decoded.
    void hydrate(const CalendarSession& session, const SessionHubMeta& meta);
    // Whether the user changed a stored field since it was filled or written.
    bool isChanged(SessionField field) const;

    static SessionHubMeta metaOf(const CalendarSession& session);

    // The page's one write: the document with the changed drafts, the changed note
    // columns trimmed, and the link count. Throws what the store throws; on success the
    // written values become the remembered ones. Returns the document's text as written.
    QString persist(AppDatabase& db, const CalendarSession& session, SessionHubMeta& meta,
                    std::optional<bool> starsPrompted = std::nullopt);
    // What persist hands the store for this document, without writing.
    SessionChanges changesFor(SessionHubMeta& meta) const;

    // "mm:ss", the minutes uncapped.
    static QString timerDisplay(std::int64_t displayMs);
    // Shows the sidebar timer and says so; a failure of the store shows in a snack bar.
    static void copyTimerToSidebar(QWidget* context, PinsTimerController& timer);

    // The gift and link tools' choice of characters: the campaign's seated characters in
    // seat order (twice when seated twice), else the first twelve player characters.
    static std::vector<Character> partyOf(const CalendarSession& session,
                                          const std::vector<CampaignMember>& members,
                                          const std::vector<Character>& characters);

private:
    struct Slot
    {
        QString text;
        QPointer<AppTextField> widget;
    };
    static constexpr int kStoredFields = 6;
    static bool isNote(SessionField field) { return int(field) < 4; }
    static QString storedValue(SessionField field, const CalendarSession& session,
                               const SessionHubMeta& meta);
    bool matchesRemembered(SessionField field) const;

    std::array<Slot, kSessionFieldCount> m_slots;
    std::array<QString, kStoredFields> m_remembered;
    bool m_hydrated = false;
};

} // namespace rurevuru
