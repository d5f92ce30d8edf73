/*
 * Holds the text of each field on the session page and reconciles it with the stored session. Text
 * is read from the bound widget while one exists, otherwise from the slot. hydrate() fills the
 * first six fields and remembers what it filled in; later calls compare text and remembered value
 * to decide whether a field follows the row or keeps the typing. changesFor() picks what to send
 * by the same comparison, and persist() moves the remembered values on after the store has taken
 * the write. The timer and party helpers are static and use none of this state.
 */
#include "features/sessions/session_detail_screen_state.h"

#include "data/store/calendar_sessions.h"
#include "state/pins_timer_controller.h"
#include "ui/write_failure.h"
#include "widgets/app_text_field.h"
#include "widgets/snack_bar.h"

#include <QPointer>

#include <algorithm>

namespace rurevuru {

namespace {

QString twoDigits(std::int64_t value)
{
    // Two is a minimum width, not a limit: 5 gives "05" and 125 stays "125".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

SessionDetailScreenState::SessionDetailScreenState()
{
    // The poll options lie outside the six stored fields, so hydrate() leaves this starting text
    // alone.
    m_slots[std::size_t(SessionField::pollOptions)].text = QStringLiteral("Dungeon\nTavern\nTravel north");
}

QString SessionDetailScreenState::text(SessionField field) const
{
    const Slot& slot = m_slots[std::size_t(field)];
    // The pointer turns null when its widget is destroyed, and reading then falls back to the
    // slot's own text.
    return slot.widget ? slot.widget->text() : slot.text;
}

void SessionDetailScreenState::setText(SessionField field, const QString& text)
{
    Slot& slot = m_slots[std::size_t(field)];
    slot.text = text;
    if (slot.widget)
        slot.widget->setText(text); // leaves a field already showing the text alone
}

void SessionDetailScreenState::bind(SessionField field, AppTextField* widget)
{
    Slot& slot = m_slots[std::size_t(field)];
    slot.widget = widget;
    if (widget)
        widget->setText(slot.text);
}

AppTextField* SessionDetailScreenState::widget(SessionField field) const
{
    return m_slots[std::size_t(field)].widget;
}

QString SessionDetailScreenState::storedValue(SessionField field, const CalendarSession& session,
                                              const SessionHubMeta& meta)
{
    switch (field) {
    case SessionField::summary:
        return session.summary;
    case SessionField::recap:
        return session.recap;
    case SessionField::prepNotes:
        return session.notes;
    case SessionField::gmNotes:
        return session.gmNotes;
    case SessionField::star:
        return meta.myStar;
    case SessionField::wish:
        return meta.myWish;
    default:
        return {};
    }
}

bool SessionDetailScreenState::matchesRemembered(SessionField field) const
{
    const QString& remembered = m_remembered[std::size_t(field)];
    // Notes are written trimmed, so "Met the baron " still counts as unchanged after "Met the
    // baron" was stored. Star and Wish compare exactly. The field must be one of the first six,
    // the size of m_remembered.
    return isNote(field) ? text(field).trimmed() == remembered.trimmed() : text(field) == remembered;
}

bool SessionDetailScreenState::isChanged(SessionField field) const
{
    return !matchesRemembered(field);
}

void SessionDetailScreenState::hydrate(const CalendarSession& session)
{
    hydrate(session, metaOf(session));
}

void SessionDetailScreenState::hydrate(const CalendarSession& session, const SessionHubMeta& meta)
{
    // Relies on the enum listing the stored fields first; a stored field added further down would
    // be passed over.
    for (int index = 0; index < kStoredFields; ++index) {
        const auto field = SessionField(index);
        const QString stored = storedValue(field, session, meta);
        if (!m_hydrated) {
            setText(field, stored);
        } else if (matchesRemembered(field)) {
            // Untouched: follow the row, but leave a note that differs only in its outer
            // spaces as it stands, caret and all.
            const bool same =
                isNote(field) ? text(field).trimmed() == stored.trimmed() : text(field) == stored;
            if (!same)
                setText(field, stored);
        } else {
            // The remembered value stays behind too. With "A" remembered, "B" typed and "C" now
            // stored, the field keeps "B" and still counts as changed, so the next write sends it.
            continue; // the user's typing wins until it is written
        }
        m_remembered[std::size_t(index)] = stored;
    }
    m_hydrated = true;
}

SessionHubMeta SessionDetailScreenState::metaOf(const CalendarSession& session)
{
    return SessionHubMeta::fromJson(session.linksJson);
}

SessionChanges SessionDetailScreenState::changesFor(SessionHubMeta& meta) const
{
    // Only changed drafts go into the caller's document; an unchanged one leaves the value already
    // there.
    if (isChanged(SessionField::star))
        meta.myStar = text(SessionField::star);
    if (isChanged(SessionField::wish))
        meta.myWish = text(SessionField::wish);
    SessionChanges changes;
    const auto note = [this](SessionField field) -> std::optional<QString> {
        // An empty optional means the note was not touched. A note the user cleared gives an empty
        // string instead, so clearing is still written.
        if (!isChanged(field))
            return std::nullopt;
        return text(field).trimmed();
    };
    changes.summary = note(SessionField::summary);
    changes.recap = note(SessionField::recap);
    changes.notes = note(SessionField::prepNotes);
    changes.gmNotes = note(SessionField::gmNotes);
    // Encoding has to follow the draft assignments above, or the text would lack them.
    changes.linksJson = meta.encode();
    changes.linkCount = std::int64_t(meta.links.size());
    return changes;
}

QString SessionDetailScreenState::persist(AppDatabase& db, const CalendarSession& session,
                                          SessionHubMeta& meta, std::optional<bool> starsPrompted)
{
    const SessionChanges changes = changesFor(meta);
    // If this throws, nothing below runs: the changed fields still count as changed and the next
    // attempt sends them again.
    store::updateSession(db, session.id, session.uuid, starsPrompted, changes);
    const std::pair<SessionField, const std::optional<QString>*> notes[] = {
        {SessionField::summary, &changes.summary},
        {SessionField::recap, &changes.recap},
        {SessionField::prepNotes, &changes.notes},
        {SessionField::gmNotes, &changes.gmNotes},
    };
    for (const auto& [field, written] : notes) {
        // Remembers the trimmed text that was sent; notes that were not sent keep their earlier
        // value.
        if (*written)
            m_remembered[std::size_t(field)] = **written;
    }
    m_remembered[std::size_t(SessionField::star)] = meta.myStar;
    m_remembered[std::size_t(SessionField::wish)] = meta.myWish;
    return *changes.linksJson;
}

QString SessionDetailScreenState::timerDisplay(std::int64_t displayMs)
{
    // Negative times show as 00:00, and part seconds are dropped: 3725900 ms is 3725 s, shown as
    // "62:05".
    const std::int64_t seconds = std::max<std::int64_t>(0, displayMs) / 1000;
    return twoDigits(seconds / 60) + QLatin1Char(':') + twoDigits(seconds % 60);
}

void SessionDetailScreenState::copyTimerToSidebar(QWidget* context, PinsTimerController& timer)
{
    // Notices if the page is destroyed while the write runs; the message is then skipped.
    QPointer<QWidget> page(context);
    if (!runWrite(context, WriteFailure::snackBar(), [&] { timer.setHidden(false); }))
        return;
    if (page)
        showSnackBar(page, QStringLiteral("Copied to sidebar timer."));
}

std::vector<Character> SessionDetailScreenState::partyOf(const CalendarSession& session,
                                                         const std::vector<CampaignMember>& members,
                                                         const std::vector<Character>& characters)
{
    std::vector<Character> party;
    if (session.campaignUuid) {
        for (const CampaignMember& member : members) {
            // Skips seats of other campaigns and seats without a character, which also makes the
            // dereference below valid.
            if (member.campaignUuid != *session.campaignUuid || !member.characterUuid)
                continue;
            for (const Character& character : characters) {
                if (character.uuid == *member.characterUuid)
                    party.push_back(character);
            }
        }
    }
    // The fallback also serves a campaign whose seats match none of the given characters.
    if (!party.empty())
        return party;
    for (const Character& character : characters) {
        // Counts the characters taken, so NPCs passed over do not use up any of the twelve places.
        if (party.size() == 12)
            break;
        if (!character.isNpc)
            party.push_back(character);
    }
    return party;
}

} // namespace rurevuru
