// The section bodies of the hub that read its document or its people lists, kept apart
// from the frame so each section's wiring reads in one place.
#include "data/campaign_hub.h"
#include "features/campaigns/hub/campaign_detail_screen.h"
#include "features/campaigns/hub/music/music_hub_body.h"
#include "features/campaigns/hub/sections/achievements_hub_body.h"
#include "features/campaigns/hub/sections/astrology_body.h"
#include "features/campaigns/hub/sections/campaign_notes_hub_body.h"
#include "features/campaigns/hub/sections/characters_hub_body.h"
#include "features/campaigns/hub/sections/entry_list_body.h"
#include "features/campaigns/hub/sections/lore_body.h"
#include "features/campaigns/hub/sections/members_hub_body.h"
#include "features/campaigns/hub/sections/npcs_hub_body.h"
#include "features/campaigns/hub/sections/personal_notes_hub_body.h"
#include "features/campaigns/hub/sections/places_hub_body.h"
#include "features/campaigns/hub/sections/questions_hub_body.h"
#include "features/campaigns/hub/sections/reminders_hub_body.h"
#include "features/campaigns/hub/sections/safety_hub_body.h"
#include "features/campaigns/hub/sections/sessions_card.h"
#include "state/platform.h"
#include "state/state_container.h"
#include "state/store_providers.h"

#include <memory>

namespace rurevuru {

namespace {

struct EntryListUse
{
    const char* id;
    const char* key;
    const char* emptyText;
    const char* title;
    const char* subtitle;
    const char* date;
};

// clang-format off
const EntryListUse kEntryLists[] = {
    {"society",      "society",      "No society entries yet. Use Add to create one.",                     "name",  "notes",  ""},
    {"law",          "law",          "No laws or rules yet. Use Add to create one.",                       "name",  "notes",  ""},
    {"timeline",     "timeline",     "No timeline events yet. Add world history in chronological order.", "title", "body",   "date"},
    {"quests",       "quests",       "No quests yet. Track party goals and mark them done as you play.",  "title", "status", ""},
    {"scholarships", "scholarships", "Nothing logged yet.",                                               "name",  "notes",  ""},
    {"horoscopes",   "horoscopes",   "Nothing logged yet.",                                               "name",  "notes",  ""},
};
// clang-format on

// A refresher that hands the body the list under the key only when the key's revision
// moved since the body last saw it: every edit refreshes every open body, and handing over
// a long list that did not change would cost more than the edit itself. A stored list that
// is already clean is handed over in place, not copied on the way.
template <typename Body>
std::function<void(Body&)> whenChanged(const Json& document, std::function<quint64(const char*)> revisionOf,
                                       const char* key, std::function<void(Body&, const Json&)> apply)
{
    auto seen = std::make_shared<quint64>(revisionOf(key));
    return [&document, revisionOf = std::move(revisionOf), key, seen, apply = std::move(apply)](Body& body) {
        const quint64 revision = revisionOf(key);
        if (revision == *seen)
            return;
        *seen = revision;
        const Json& now = json::member(document, key);
        if (campaignHub::isMaps(now))
            apply(body, now);
        else
            apply(body, campaignHub::asMaps(now));
    };
}

} // namespace

QWidget* CampaignDetailScreen::sessionsCard()
{
    auto* card = new SessionsCard(container(), m_uuid,
                                  [self = QPointer<CampaignDetailScreen>(this)](const QString& path) {
                                      if (self)
                                          self->go(path);
                                  });
    // Kept under its own id, which no accordion closes.
    return keep<SessionsCard>(QStringLiteral("sessions"), card, [this](SessionsCard& c) {
        c.setRole(campaignHub::textForm(json::member(m_document, "role")));
    });
}

QWidget* CampaignDetailScreen::hubSectionBody(const QString& id)
{
    const auto list = [this](const char* key) { return campaignHub::asMaps(json::member(m_document, key)); };
    const auto revisions = [this](const char* key) { return revisionOf(key); };
    for (const EntryListUse& use : kEntryLists) {
        if (id != QLatin1String(use.id))
            continue;
        const char* key = use.key;
        auto* body = new EntryListBody(
            list(key), QString::fromUtf8(use.emptyText),
            {QString::fromUtf8(use.title), QString::fromUtf8(use.subtitle), QString::fromUtf8(use.date)},
            storer(key));
        // The body reads the stored list in place: its rows copy only the entries they show.
        return keep<EntryListBody>(
            id, body,
            whenChanged<EntryListBody>(m_document, revisions, key,
                                       [](EntryListBody& b, const Json& items) { b.setItems(items); }));
    }
    if (id == QLatin1String("lore")) {
        return keep<LoreBody>(
            id, new LoreBody(list("lore")),
            whenChanged<LoreBody>(m_document, revisions, "lore",
                                  [](LoreBody& b, const Json& items) { b.setItems(items); }));
    }
    if (id == QLatin1String("astrology")) {
        return keep<AstrologyBody>(
            id, new AstrologyBody(list("astrology"), storer("astrology")),
            whenChanged<AstrologyBody>(m_document, revisions, "astrology",
                                       [](AstrologyBody& b, const Json& items) { b.setItems(items); }));
    }
    if (id == QLatin1String("places")) {
        return keep<PlacesHubBody>(
            id, new PlacesHubBody(list("places"), storer("places")),
            whenChanged<PlacesHubBody>(m_document, revisions, "places",
                                       [](PlacesHubBody& b, const Json& items) { b.setItems(items); }));
    }
    if (id == QLatin1String("music")) {
        return keep<MusicHubBody>(
            id, new MusicHubBody(container(), list("music"), storer("music"), ownerName()),
            whenChanged<MusicHubBody>(m_document, revisions, "music",
                                      [](MusicHubBody& b, const Json& items) { b.setItems(items); }));
    }
    const Clock& clock = container().read(platformProvider).clock();
    if (id == QLatin1String("safety")) {
        return keep<SafetyHubBody>(
            id, new SafetyHubBody(list("safety_messages"), clock, storer("safety_messages")),
            whenChanged<SafetyHubBody>(m_document, revisions, "safety_messages",
                                       [](SafetyHubBody& b, const Json& items) { b.setItems(items); }));
    }
    if (id == QLatin1String("gm-questions")) {
        return keep<QuestionsHubBody>(
            id, new QuestionsHubBody(list("gm_questions"), clock, storer("gm_questions")),
            whenChanged<QuestionsHubBody>(m_document, revisions, "gm_questions",
                                          [](QuestionsHubBody& b, const Json& items) { b.setItems(items); }));
    }
    if (id == QLatin1String("reminders")) {
        return keep<RemindersHubBody>(
            id, new RemindersHubBody(list("reminders"), storer("reminders")),
            whenChanged<RemindersHubBody>(m_document, revisions, "reminders",
                                          [](RemindersHubBody& b, const Json& items) { b.setItems(items); }));
    }
    if (id == QLatin1String("achievements")) {
        const auto names = [this] {
            QStringList names;
            for (const Character& sheet : m_inputs.linkedSheets)
                names.append(sheet.name);
            return names;
        };
        auto shown =
            std::make_shared<std::pair<Json, QStringList>>(json::member(m_document, "achievements"), names());
        return keep<AchievementsHubBody>(
            id, new AchievementsHubBody(list("achievements"), shown->second, storer("achievements")),
            [this, names, shown,
             revision = std::make_shared<quint64>(revisionOf("achievements"))](AchievementsHubBody& b) {
                QStringList now = names();
                if (*revision == revisionOf("achievements") && now == shown->second)
                    return;
                *revision = revisionOf("achievements");
                std::pair<Json, QStringList> next(json::member(m_document, "achievements"), std::move(now));
                if (next == *shown)
                    return; // the cards already show this; copying a long list again costs more than the edit
                *shown = std::move(next);
                b.setItems(campaignHub::asMaps(shown->first), shown->second);
            });
    }
    if (id == QLatin1String("notes")) {
        return keep<CampaignNotesHubBody>(
            id,
            new CampaignNotesHubBody(list("campaign_notes"), ownerName(), clock, storer("campaign_notes")),
            [this, items = whenChanged<CampaignNotesHubBody>(m_document, revisions, "campaign_notes",
                                                             [](CampaignNotesHubBody& b, const Json& notes) {
                                                                 b.setItems(notes);
                                                             })](CampaignNotesHubBody& b) {
                b.setAuthor(ownerName());
                items(b);
            });
    }
    if (id == QLatin1String("personal-notes")) {
        // The field keeps what is typed; a later stored value shows when the section opens again.
        const auto save = storer("personal_notes");
        return new PersonalNotesHubBody(campaignHub::textForm(json::member(m_document, "personal_notes")),
                                        [save](const QString& text) { save(json::fromQString(text)); });
    }
    const auto navigate = [self = QPointer<CampaignDetailScreen>(this)](const QString& path) {
        if (self)
            self->go(path);
    };
    if (id == QLatin1String("members")) {
        return keep<MembersHubBody>(id, new MembersHubBody(m_inputs.members),
                                    [this](MembersHubBody& b) { b.setMembers(m_inputs.members); });
    }
    if (id == QLatin1String("characters")) {
        return keep<CharactersHubBody>(
            id, new CharactersHubBody(m_inputs.linkedSheets, navigate),
            [this](CharactersHubBody& b) { b.setCharacters(m_inputs.linkedSheets); });
    }
    if (id == QLatin1String("npcs")) {
        return keep<NpcsHubBody>(
            id, new NpcsHubBody(m_inputs.npcs, m_inputs.fullSheetCount, navigate),
            [this](NpcsHubBody& b) { b.setNpcs(m_inputs.npcs, m_inputs.fullSheetCount); });
    }
    return nullptr;
}

} // namespace rurevuru
