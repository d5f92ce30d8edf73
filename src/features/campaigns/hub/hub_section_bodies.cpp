#include "features/campaigns/hub/hub_section_bodies.h"

#include "data/documents/campaign_hub.h"
#include "features/campaigns/hub/campaign_detail_screen.h"
#include "features/campaigns/hub/campaign_hub_sections.h"
#include "features/campaigns/hub/maps/maps_hub_body.h"
#include "features/campaigns/hub/music/music_hub_body.h"
#include "features/campaigns/hub/sections/achievements_hub_body.h"
#include "features/campaigns/hub/sections/activity_hub_body.h"
#include "features/campaigns/hub/sections/astrology_body.h"
#include "features/campaigns/hub/sections/botany_hub_body.h"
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
#include "features/campaigns/hub/sections/where_hub_body.h"
#include "state/platform.h"
#include "state/state_container.h"
#include "state/store_providers.h"

#include <QPointer>

#include <memory>

namespace rurevuru {

namespace {

// Whether a revision moved since a body last saw it, remembering it if so. Every edit
// refreshes every open body, and handing a long list that did not change to a body costs
// more than the edit itself.
bool unseen(quint64& seen, quint64 now)
{
    if (now == seen)
        return false;
    seen = now;
    return true;
}

// A refresher that hands the body the list under the key only when the key's revision
// moved since the body last saw it. A stored list that is already clean is handed over in
// place, not copied on the way.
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

// The entries of the list the section keeps, as a body starts from them.
Json listOf(const CampaignDetailScreen& hub, const CampaignHubSection& section)
{
    return campaignHub::asMaps(json::member(hub.document(), section.documentKey));
}

QString counted(int count, const QString& noun)
{
    return QString::number(count) + QLatin1Char(' ') + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

template <typename Body>
Body* HubSectionBodies::keepList(CampaignDetailScreen& hub, const CampaignHubSection& section, Body* body)
{
    // The body reads the stored list in place: its rows copy only the entries they show.
    return hub.keep<Body>(section.id, body,
                          whenChanged<Body>(
                              hub.m_document, [&hub](const char* key) { return hub.revisionOf(key); },
                              section.documentKey, [](Body& b, const Json& items) { b.setItems(items); }));
}

std::function<void(const QString&)> HubSectionBodies::navigator(CampaignDetailScreen& hub)
{
    return [self = QPointer<CampaignDetailScreen>(&hub)](const QString& path) {
        if (self)
            self->go(path);
    };
}

QWidget* HubSectionBodies::sessions(CampaignDetailScreen& hub, const CampaignHubSection& section)
{
    // Made in its slot: the card draws its rows as it is made, and moving drawn rows into
    // the page would style every one of them again.
    // A card of many sessions draws its rows a turn after the page's first frame.
    auto* card = new SessionsCard(hub.container(), hub.m_uuid, navigator(hub), hub.m_sessionsSlot, true);
    hub.m_sessionsCard = card;
    // Kept under its own id, which no accordion closes.
    return hub.keep<SessionsCard>(section.id, card, [&hub](SessionsCard& c) {
        c.setRole(campaignHub::textForm(json::member(hub.m_document, "role")));
    });
}

QWidget* HubSectionBodies::music(CampaignDetailScreen& hub, const CampaignHubSection& section)
{
    return keepList(hub, section,
                    new MusicHubBody(hub.container(), listOf(hub, section), hub.storer(section.documentKey),
                                     hub.ownerName()));
}

QWidget* HubSectionBodies::maps(CampaignDetailScreen& hub, const CampaignHubSection& section)
{
    // The maps' pins name places, so the body follows the places list as well.
    const auto revision = [&hub] { return qMax(hub.revisionOf("maps"), hub.revisionOf("places")); };
    auto* body = new MapsHubBody(hub.container(), json::member(hub.m_document, "maps"),
                                 json::member(hub.m_document, "places"),
                                 {[&hub](Json maps) { hub.storeSection("maps", std::move(maps)); },
                                  [&hub](Json places) { hub.storeSection("places", std::move(places)); }});
    // Handed again only when either list was stored or the document decoded since.
    return hub.keep<MapsHubBody>(
        section.id, body, [&hub, revision, seen = std::make_shared<quint64>(revision())](MapsHubBody& b) {
            if (unseen(*seen, revision()))
                b.setData(json::member(hub.m_document, "maps"), json::member(hub.m_document, "places"));
        });
}

QWidget* HubSectionBodies::places(CampaignDetailScreen& hub, const CampaignHubSection& section)
{
    return keepList(hub, section, new PlacesHubBody(listOf(hub, section), hub.storer(section.documentKey)));
}

QWidget* HubSectionBodies::where(CampaignDetailScreen& hub, const CampaignHubSection& section)
{
    // The route is drawn over one of the maps, so the body follows the maps as well.
    const char* key = section.documentKey;
    const auto revision = [&hub, key] { return qMax(hub.revisionOf(key), hub.revisionOf("maps")); };
    return hub.keep<WhereHubBody>(
        section.id,
        new WhereHubBody(hub.container(), json::member(hub.m_document, key),
                         json::member(hub.m_document, "maps"), hub.storer(key)),
        [&hub, key, revision, seen = std::make_shared<quint64>(revision())](WhereHubBody& b) {
            if (unseen(*seen, revision()))
                b.setData(json::member(hub.m_document, key), json::member(hub.m_document, "maps"));
        });
}

QWidget* HubSectionBodies::entryList(CampaignDetailScreen& hub, const CampaignHubSection& section)
{
    const HubEntryList& shape = section.entryList;
    return keepList(hub, section,
                    new EntryListBody(listOf(hub, section), shape.emptyText,
                                      {shape.title, shape.subtitle, shape.date},
                                      hub.storer(section.documentKey)));
}

QWidget* HubSectionBodies::lore(CampaignDetailScreen& hub, const CampaignHubSection& section)
{
    return keepList(hub, section, new LoreBody(listOf(hub, section)));
}

QWidget* HubSectionBodies::astrology(CampaignDetailScreen& hub, const CampaignHubSection& section)
{
    return keepList(hub, section, new AstrologyBody(listOf(hub, section), hub.storer(section.documentKey)));
}

QWidget* HubSectionBodies::botany(CampaignDetailScreen& hub, const CampaignHubSection& section)
{
    return keepList(hub, section, new BotanyHubBody(listOf(hub, section)));
}

QWidget* HubSectionBodies::achievements(CampaignDetailScreen& hub, const CampaignHubSection& section)
{
    // The cards offer the linked sheets as recipients, so they follow that list as well.
    const auto names = [&hub] {
        QStringList names;
        for (const Character& sheet : hub.m_inputs.linkedSheets)
            names.append(sheet.name);
        return names;
    };
    const char* key = section.documentKey;
    auto shown = std::make_shared<std::pair<Json, QStringList>>(json::member(hub.m_document, key), names());
    return hub.keep<AchievementsHubBody>(
        section.id, new AchievementsHubBody(listOf(hub, section), shown->second, hub.storer(key)),
        [&hub, key, names, shown,
         revision = std::make_shared<quint64>(hub.revisionOf(key))](AchievementsHubBody& b) {
            QStringList now = names();
            if (*revision == hub.revisionOf(key) && now == shown->second)
                return;
            *revision = hub.revisionOf(key);
            std::pair<Json, QStringList> next(json::member(hub.m_document, key), std::move(now));
            if (next == *shown)
                return; // the cards already show this; copying a long list again costs more than the edit
            *shown = std::move(next);
            b.setItems(campaignHub::asMaps(shown->first), shown->second);
        });
}

QWidget* HubSectionBodies::reminders(CampaignDetailScreen& hub, const CampaignHubSection& section)
{
    return keepList(hub, section,
                    new RemindersHubBody(listOf(hub, section), hub.storer(section.documentKey)));
}

QWidget* HubSectionBodies::questions(CampaignDetailScreen& hub, const CampaignHubSection& section)
{
    const Clock& clock = hub.container().read(platformProvider).clock();
    return keepList(hub, section,
                    new QuestionsHubBody(listOf(hub, section), clock, hub.storer(section.documentKey)));
}

QWidget* HubSectionBodies::safety(CampaignDetailScreen& hub, const CampaignHubSection& section)
{
    const Clock& clock = hub.container().read(platformProvider).clock();
    return keepList(hub, section,
                    new SafetyHubBody(listOf(hub, section), clock, hub.storer(section.documentKey)));
}

QWidget* HubSectionBodies::personalNotes(CampaignDetailScreen& hub, const CampaignHubSection& section)
{
    // The field keeps what is typed; a later stored value shows when the section opens again.
    const auto save = hub.storer(section.documentKey);
    return new PersonalNotesHubBody(campaignHub::textForm(json::member(hub.m_document, section.documentKey)),
                                    [save](const QString& text) { save(json::fromQString(text)); });
}

QWidget* HubSectionBodies::campaignNotes(CampaignDetailScreen& hub, const CampaignHubSection& section)
{
    const Clock& clock = hub.container().read(platformProvider).clock();
    return hub.keep<CampaignNotesHubBody>(
        section.id,
        new CampaignNotesHubBody(listOf(hub, section), hub.ownerName(), clock,
                                 hub.storer(section.documentKey)),
        [&hub,
         items = whenChanged<CampaignNotesHubBody>(
             hub.m_document, [&hub](const char* key) { return hub.revisionOf(key); }, section.documentKey,
             [](CampaignNotesHubBody& b, const Json& notes) { b.setItems(notes); })](
            CampaignNotesHubBody& b) {
            b.setAuthor(hub.ownerName());
            items(b);
        });
}

QWidget* HubSectionBodies::members(CampaignDetailScreen& hub, const CampaignHubSection& section)
{
    return hub.keep<MembersHubBody>(section.id, new MembersHubBody(hub.m_inputs.members),
                                    [&hub](MembersHubBody& b) { b.setMembers(hub.m_inputs.members); });
}

QWidget* HubSectionBodies::characters(CampaignDetailScreen& hub, const CampaignHubSection& section)
{
    return hub.keep<CharactersHubBody>(
        section.id, new CharactersHubBody(hub.m_inputs.linkedSheets, navigator(hub)),
        [&hub](CharactersHubBody& b) { b.setCharacters(hub.m_inputs.linkedSheets); });
}

QWidget* HubSectionBodies::npcs(CampaignDetailScreen& hub, const CampaignHubSection& section)
{
    return hub.keep<NpcsHubBody>(
        section.id, new NpcsHubBody(hub.m_inputs.npcs, hub.m_inputs.fullSheetCount, navigator(hub)),
        [&hub](NpcsHubBody& b) { b.setNpcs(hub.m_inputs.npcs, hub.m_inputs.fullSheetCount); });
}

QWidget* HubSectionBodies::activity(CampaignDetailScreen& hub, const CampaignHubSection& section)
{
    return keepList(hub, section, new ActivityHubBody(listOf(hub, section)));
}

QString HubSectionBodies::playerCount(const CampaignDetailScreen& hub)
{
    // The campaign list counts the owner among a campaign's members; the seats here are the
    // players beside them, and the words say so.
    return counted(int(hub.m_inputs.members.size()), QStringLiteral("player")) +
           QStringLiteral(" besides the owner");
}

QString HubSectionBodies::linkedSheetCount(const CampaignDetailScreen& hub)
{
    return counted(int(hub.m_inputs.linkedSheets.size()), QStringLiteral("sheet")) +
           QStringLiteral(" linked");
}

QString HubSectionBodies::npcCount(const CampaignDetailScreen& hub)
{
    return QString::number(hub.m_inputs.fullSheetCount) + QStringLiteral(" full sheets · ") +
           QString::number(hub.m_inputs.npcs.size()) + QStringLiteral(" lite");
}

} // namespace rurevuru
