#include "shell_test_support.h"

#include "data/sheet/sheet_data.h"
#include "features/shell/app_shell.h"
#include "features/shell/online_pill.h"
#include "features/shell/sync_status_panel.h"
#include "features/shell/top_bar.h"
#include "state/session_providers.h"
#include "state/state_container.h"
#include "theme/text_label.h"
#include "widgets/overlay_host.h"
#include "widgets/snack_bar.h"

#include <QPushButton>
#include <QTest>
#include <memory>
#include <set>

namespace rurevuru {
namespace {

using test::ShellFixture;

class SyncStatus : public ShellFixture
{
protected:
    OnlinePill* pill() const { return topBar()->findChild<OnlinePill*>(QStringLiteral("onlinePill")); }
    SyncStatusPanel* panel() const { return pill() ? pill()->panel() : nullptr; }

    // A server that refuses a whole push for the first character or NPC named in `refused`,
    // as a server of another version refuses a field it does not know, and takes the rest.
    void refuseNamed(std::shared_ptr<std::set<QString>> refused)
    {
        test::FakeServer& fake = server;
        server.script("push", [&fake, refused](const test::RecordedRequest& request) {
            const Json payload = request.json();
            for (const char* list : {"characters", "npcs"}) {
                for (const Json& entry : json::member(payload, list)) {
                    const std::string uuid = json::textOf(json::member(entry, "uuid")).toStdString();
                    if (!refused->contains(QString::fromStdString(uuid)))
                        continue;
                    const std::string field = std::string(list) == "npcs" ? "data_json" : "sheet_json";
                    return test::ScriptedReply::json(400,
                                                     Json{{"ok", false},
                                                          {"error", std::string(list) + " " + uuid + ": \"" +
                                                                        field + "\" must be an object."},
                                                          {"entry", Json{{"list", list}, {"uuid", uuid}}}});
                }
            }
            return fake.service().handle(request);
        });
    }

    bool flushed()
    {
        SyncController& sync = state().read(syncControllerProvider).get();
        advance(SyncController::flushDelay);
        return waitUntil([&sync] { return !sync.flushing() && !sync.flushPending(); });
    }

    QStringList titles(const QList<WaitingChangeRow*>& rows) const
    {
        QStringList shown;
        for (const WaitingChangeRow* row : rows)
            shown << row->title() + QStringLiteral(" | ") + row->kind() + QStringLiteral(" | ") +
                         row->reason();
        return shown;
    }

    QStringList serverHolds(const char* list)
    {
        QStringList names;
        const Json snapshot = server.service().snapshotOf(m_user.uuid);
        for (const Json& entry : json::member(snapshot, list))
            names << json::textOf(json::member(entry, "name"));
        names.sort();
        return names;
    }

    test::FakeUser m_user;
};

// Two records the server refused: after a restart they are told once and listed under the
// online pill by name, kind and the server's reason in words; once the server heals, "Send
// again" there sends them, with nothing edited, and the list empties as they go.
TEST_F(SyncStatus, RefusedRecordsAreListedAfterARestartAndSentAgainFromThePill)
{
    m_user = server.service().addUser(QString::fromLatin1(kEmail), QString::fromLatin1(kUsername),
                                      QString::fromLatin1(kPassword));
    startSignedIn(m_user);
    auto refused = std::make_shared<std::set<QString>>();
    refuseNamed(refused);
    SheetData ashSheet;
    SheetData coraSheet;
    const Character ash = db().createCharacter(false, QStringLiteral("Ash"), ashSheet);
    const Npc bram = db().createNpc(QStringLiteral("Bram the Smith"), QStringLiteral("{}"));
    db().createCharacter(false, QStringLiteral("Cora"), coraSheet);
    refused->insert({ash.uuid, bram.uuid});
    ASSERT_TRUE(flushed());
    ASSERT_EQ(db().pendingOutboxCount(), 2);
    EXPECT_EQ(serverHolds("characters"), QStringList({"Cora"}));

    restart();
    EXPECT_EQ(pill()->label(), QString::fromUtf8("Online \u00B7 2"));
    ASSERT_TRUE(waitUntil([this] { return snackBarText().contains(QStringLiteral("Not synced")); }))
        << snackBarText().toStdString();
    const QString told = snackBarText();
    EXPECT_TRUE(told.contains(
        QString::fromUtf8("the character \u201CAsh\u201D and the NPC \u201CBram the Smith\u201D")))
        << told.toStdString();
    EXPECT_FALSE(told.contains(ash.uuid) || told.contains(bram.uuid)) << told.toStdString();
    ASSERT_NE(currentSnackBar(&window()), nullptr);
    EXPECT_NE(currentSnackBar(&window())->panel()->findChild<QPushButton*>(QStringLiteral("snackBarAction")),
              nullptr);
    grabThemes(QStringLiteral("sync_status_restart_notice"));
    currentSnackBar(&window())->close();
    settle();

    // Found without the notice: the pill opens what waits.
    ASSERT_NE(pill(), nullptr);
    QTest::mouseClick(pill(), Qt::LeftButton);
    settle();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(titles(panel()->heldRows()),
              QStringList({"Ash | Character | Refused by the server: Its sheet must be an object.",
                           "Bram the Smith | NPC | Refused by the server: Its contents must be an object."}));
    EXPECT_TRUE(panel()->sendAgainButton()->isVisible());
    grabThemes(QStringLiteral("sync_status_refused"));

    // Escape closes it; from the keyboard, Enter on the pill opens it again.
    press(Qt::Key_Escape);
    settle();
    EXPECT_EQ(panel(), nullptr);
    pill()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    settle();
    ASSERT_NE(panel(), nullptr);

    // The server healed: "Send again" sends both, and the list follows.
    refused->clear();
    QTest::mouseClick(panel()->sendAgainButton(), Qt::LeftButton);
    ASSERT_TRUE(flushed());
    ASSERT_TRUE(waitUntil([this] { return db().pendingOutboxCount() == 0; }));
    EXPECT_EQ(serverHolds("characters"), QStringList({"Ash", "Cora"}));
    EXPECT_EQ(serverHolds("npcs"), QStringList({"Bram the Smith"}));
    settle();
    ASSERT_NE(panel(), nullptr) << "stays open while what waits goes";
    EXPECT_TRUE(panel()->heldRows().isEmpty());
    EXPECT_TRUE(find(QStringLiteral("syncStatusEmpty"))->isVisible());
    EXPECT_EQ(pill()->label(), QStringLiteral("Online"));
    // Each picture once the theme's own change has synced too.
    for (const auto& [mode, name] : {std::pair{ThemeMode::dark, "sync_status_synced_dark"},
                                     std::pair{ThemeMode::light, "sync_status_synced_light"}}) {
        setTheme(mode);
        ASSERT_TRUE(flushed());
        ASSERT_TRUE(waitUntil([this] { return db().pendingOutboxCount() == 0; }));
        settle();
        grab(QString::fromLatin1(name));
    }
}

// Changes that wait for the next sync are listed too, the first by name and the rest
// counted, and the list follows a new change while it is open.
TEST_F(SyncStatus, WaitingChangesAreListedAndFollowed)
{
    startSignedIn();
    server.script("ping", test::ScriptedReply::json(503, Json{{"ok", false}, {"error", "Down"}}));
    SheetData sheet;
    for (int i = 1; i <= SyncStatusPanel::kListed + 2; ++i)
        db().createCharacter(false, QStringLiteral("Hero %1").arg(i), sheet);
    QTest::mouseClick(pill(), Qt::LeftButton);
    settle();
    ASSERT_NE(panel(), nullptr);
    const QList<WaitingChangeRow*> rows = panel()->waitingRows();
    ASSERT_EQ(rows.size(), SyncStatusPanel::kListed);
    EXPECT_EQ(rows.front()->title(), QStringLiteral("Hero 1"));
    EXPECT_EQ(rows.front()->kind(), QStringLiteral("Character"));
    EXPECT_TRUE(rows.front()->reason().isEmpty());
    EXPECT_EQ(find<TextLabel>(QStringLiteral("syncWaitingMore"))->text(),
              QStringLiteral("and 2 more changes"));
    EXPECT_FALSE(panel()->sendAgainButton()->isVisible());

    const Npc npc = db().createNpc(QStringLiteral("Dara"), QStringLiteral("{}"));
    settle();
    EXPECT_EQ(panel()->waitingRows().front(), rows.front()) << "rows kept, not made again";
    EXPECT_EQ(find<TextLabel>(QStringLiteral("syncWaitingMore"))->text(),
              QStringLiteral("and 3 more changes"));
    resizeWindow(1440, 700);
    grabThemes(QStringLiteral("sync_status_waiting"));
    QTest::mouseClick(pill(), Qt::LeftButton);
    settle();
    EXPECT_EQ(panel(), nullptr) << "a second click closes it";
}

// Where the bar has no room for the pill (the narrow layout), its "More" menu opens the same
// list, under the menu's button and within the window.
TEST_F(SyncStatus, TheMoreMenuOpensItWhereTheBarHasNoPill)
{
    startSignedIn();
    server.script("ping", test::ScriptedReply::json(503, Json{{"ok", false}, {"error", "Down"}}));
    SheetData sheet;
    db().createCharacter(false, QStringLiteral("Ash of the Long Road Beyond the Northern Hills"), sheet);
    resizeWindow(400, 800);
    ASSERT_FALSE(pill()->isVisible());
    ASSERT_TRUE(click(QStringLiteral("topBarMore")));
    ASSERT_TRUE(pickMenu(QStringLiteral("Sync status")));
    settle();
    auto* shown = find<SyncStatusPanel>(QStringLiteral("syncStatusPanel"));
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->isVisible());
    ASSERT_EQ(shown->waitingRows().size(), 1);
    EXPECT_EQ(shown->waitingRows().front()->title(),
              QStringLiteral("Ash of the Long Road Beyond the Northern Hills"));
    const QRect placed(shown->mapTo(&window(), QPoint(0, 0)), shown->size());
    EXPECT_TRUE(QRect(QPoint(0, 0), window().size()).contains(placed));
    grabThemes(QStringLiteral("sync_status_narrow"));
    // The keys are the panel's once it has opened, whatever the theme's change did meanwhile.
    ASSERT_TRUE(waitUntil([shown] {
        QWidget* focused = QApplication::focusWidget();
        return focused && (focused == shown || shown->isAncestorOf(focused) ||
                           (focused->parentWidget() && focused->isAncestorOf(shown)));
    })) << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing")
        << " holds the focus";
    press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([this] {
        auto* panel = find<SyncStatusPanel>(QStringLiteral("syncStatusPanel"));
        return panel == nullptr || !panel->isVisible();
    }));
}

} // namespace
} // namespace rurevuru
