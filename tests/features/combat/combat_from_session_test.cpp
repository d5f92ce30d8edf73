#include "data/store/app_database.h"
#include "data/store/sqlite_statement.h"
#include "features/combat/combat_screen.h"
#include "features/combat/combat_page_fixture.h"
#include "features/shell/breadcrumbs.h"
#include "state/router_state.h"
#include "support/store_fixture.h"
#include "support/ui/screen_fixture.h"
#include "theme/text_label.h"
#include "widgets/app_text_field.h"

namespace rurevuru {
namespace {

class CombatFromSession : public test::CombatPageFixture
{
protected:
    QString description() { return get<TextLabel>(QStringLiteral("combatDescription"))->text(); }
    QString location() const { return state().read(routerProvider).location().toString(); }
    bool queued(const QString& type, const QString& key)
    {
        for (const RowMap& row : db().pendingOutbox()) {
            if (columnOf(row, "entity_type").textForm() == type &&
                columnOf(row, "entity_uuid").textForm() == key)
                return true;
        }
        return false;
    }
    // As if the server had taken everything made so far.
    void sendAll()
    {
        std::vector<std::int64_t> ids;
        for (const RowMap& row : db().pendingOutbox())
            ids.push_back(columnOf(row, "id").toInt());
        db().clearOutboxRows(ids);
    }
    void pressCombatOn(const CalendarSession& session)
    {
        go(QStringLiteral("/calendar/sessions/") + session.uuid);
        settle();
        ASSERT_TRUE(click(QStringLiteral("sessionCombat")));
        ASSERT_TRUE(waitUntil([this] { return currentPath() == QStringLiteral("/combat"); }));
        settle();
    }
    QStringList crumbs() const
    {
        QStringList labels;
        for (CrumbButton* button : window().findChild<Breadcrumbs*>()->crumbButtons())
            if (button->isVisible())
                labels << button->text();
        return labels;
    }
};

// A game master presses Combat on a session of the second campaign by name: the page works
// for that campaign, and the encounter started there is filed and synced with it.
TEST_F(CombatFromSession, StartsTheEncounterInTheSessionsCampaign)
{
    startSignedIn();
    const Campaign first = db().createCampaign(QStringLiteral("Short"), QString());
    const Campaign coast = db().createCampaign(QStringLiteral("The Sunken Coast"), QString());
    const CalendarSession session =
        db().createSession(coast.uuid, std::nullopt, QString(),
                           *Timestamp::parse(QStringLiteral("2025-12-16T19:00:00")), QStringLiteral("Night"));
    sendAll();
    pressCombatOn(session);
    EXPECT_TRUE(description().contains(QStringLiteral("for The Sunken Coast.")))
        << description().toStdString();

    // Any other way to the page keeps to the first campaign by name.
    go(QStringLiteral("/dashboard"));
    go(QStringLiteral("/combat"));
    settle();
    EXPECT_EQ(location(), QStringLiteral("/combat"));
    EXPECT_TRUE(description().contains(QStringLiteral("for Short."))) << description().toStdString();

    pressCombatOn(session);
    auto* page = get<CombatScreen>(QStringLiteral("CombatScreen"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(description().contains(QStringLiteral("for The Sunken Coast.")))
        << description().toStdString();
    grabThemes(QStringLiteral("combat_from_session"));

    ASSERT_TRUE(click(QStringLiteral("startEncounter")));
    settle();
    ASSERT_TRUE(page->shownEncounter().has_value());
    EXPECT_EQ(page->shownEncounter()->campaignUuid, coast.uuid);
    EXPECT_TRUE(description().contains(QStringLiteral("for The Sunken Coast.")))
        << description().toStdString();
    EXPECT_TRUE(queued(QStringLiteral("campaign"), coast.uuid));
    EXPECT_FALSE(queued(QStringLiteral("campaign"), first.uuid));
}

// Opened from a session, the log card saves the log into that session's notes, after what
// they held, as a notes edit that syncs; opened any other way it keeps its hint instead.
TEST_F(CombatFromSession, SavesTheLogIntoTheSessionsNotes)
{
    startSignedIn();
    const Campaign coast = db().createCampaign(QStringLiteral("The Sunken Coast"), QString());
    const CalendarSession session =
        db().createSession(coast.uuid, std::nullopt, QStringLiteral("Bring the maps.\n"),
                           *Timestamp::parse(QStringLiteral("2025-12-16T19:00:00")), QStringLiteral("Night"));
    sendAll();
    pressCombatOn(session);
    EXPECT_EQ(location(),
              QStringLiteral("/combat?campaign=") + coast.uuid + QStringLiteral("&session=") + session.uuid);
    auto* page = get<CombatScreen>(QStringLiteral("CombatScreen"));
    page->startEncounter(QStringLiteral("Ford"));
    settle();
    type(QStringLiteral("combatNote"), QStringLiteral("Ambush at the ford"));
    ASSERT_TRUE(click(QStringLiteral("combatAddNote")));
    settle();
    EXPECT_FALSE(get(QStringLiteral("combatLogHint"))->isVisible());
    ASSERT_TRUE(get(QStringLiteral("combatSaveToSession"))->isVisible());
    grabThemes(QStringLiteral("combat_log_to_session"));

    ASSERT_TRUE(click(QStringLiteral("combatSaveToSession")));
    settle();
    const auto notesOf = [this](const QString& uuid) {
        for (const CalendarSession& s : test::readNow(db().watchSessions())) {
            if (s.uuid == uuid)
                return s.notes;
        }
        return QStringLiteral("<gone>");
    };
    EXPECT_EQ(notesOf(session.uuid),
              QStringLiteral("Bring the maps.\n\nR1 Encounter started\nR1 Ambush at the ford"));
    EXPECT_TRUE(queued(QStringLiteral("calendar_session"), session.uuid));
    EXPECT_EQ(snackBarText(), QStringLiteral("Log saved to session notes"));

    // The session page shows the notes as they now stand.
    go(QStringLiteral("/calendar/sessions/") + session.uuid);
    settle();
    EXPECT_EQ(get<AppTextField>(QStringLiteral("sessionPrepNotes"))->text(), notesOf(session.uuid));

    // Any other way to the page: the card keeps its hint and offers no session.
    go(QStringLiteral("/combat"));
    settle();
    EXPECT_TRUE(get(QStringLiteral("combatLogHint"))->isVisible());
    EXPECT_FALSE(get(QStringLiteral("combatSaveToSession"))->isVisible());
}

// Each campaign has a fight running (the store can hold one per campaign after a pull): the
// crumb names the campaign of the fight on screen, not that of the newest one, and follows
// when the page shows another.
TEST_F(CombatFromSession, TheCrumbNamesTheCampaignOfTheFightShown)
{
    startSignedIn();
    const Campaign coast = db().createCampaign(QStringLiteral("The Sunken Coast"), QString());
    const Campaign hills = db().createCampaign(QStringLiteral("Amber Hills"), QString());
    const Encounter ford = db().createEncounter(QStringLiteral("Ford"), coast.uuid);
    clock.advanceMillis(60'000);
    const Encounter pass = db().createEncounter(QStringLiteral("Pass"), hills.uuid);
    execSql(db().ready(), "UPDATE encounters SET is_active = 1");
    db().notify();
    settle();

    go(QStringLiteral("/combat?campaign=") + coast.uuid);
    settle();
    auto* page = get<CombatScreen>(QStringLiteral("CombatScreen"));
    ASSERT_TRUE(page->shownEncounter().has_value());
    ASSERT_EQ(page->shownEncounter()->uuid, ford.uuid) << "the page shows the asked campaign's fight";
    const auto names = [this](const Campaign& campaign) { return crumbs().contains(campaign.name); };
    EXPECT_TRUE(waitUntil([&] { return names(coast); })) << crumbs().join(QLatin1String(" > ")).toStdString();
    EXPECT_FALSE(names(hills));

    for (const auto& [shown, campaign, other] :
         {std::tuple(pass, hills, coast), std::tuple(ford, coast, hills)}) {
        SCOPED_TRACE(shown.name.toStdString());
        page->openEncounter(shown.uuid);
        settle();
        EXPECT_TRUE(waitUntil([&] { return names(campaign); }))
            << crumbs().join(QLatin1String(" > ")).toStdString();
        EXPECT_FALSE(names(other));
    }
}

} // namespace
} // namespace rurevuru
