#include "data/app_database.h"
#include "data/json_io.h"
#include "data/json_util.h"
#include "data/sheet/sheet_data.h"
#include "data/sqlite_statement.h"
#include "features/characters/creator/character_creator_screen.h"
#include "features/characters/list/archive_message.h"
#include "features/characters/list/characters_screen.h"
#include "features/characters/list/characters_table_cells.h"
#include "features/characters/list/list_section_card.h"
#include "features/characters/list/shared_sheet_line.h"
#include "state/character_providers.h"
#include "state/router_state.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/fake_stream_source.h"
#include "support/ui/screen_fixture.h"
#include "theme/text_label.h"
#include "ui/async_state_view.h"
#include "widgets/activity_heatmap.h"
#include "widgets/admin_empty.h"
#include "widgets/admin_table.h"
#include "widgets/overlay_host.h"
#include "widgets/page_header.h"
#include "widgets/pin_toggle_button.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

namespace rurevuru {
namespace {

using namespace std::chrono_literals;
using characterlist::BodyCell;
using characterlist::RowActions;

class CharactersScreenTest : public test::ScreenFixture
{
protected:
    CharactersScreen* openList()
    {
        go(QStringLiteral("/characters"));
        settle();
        return get<CharactersScreen>(QStringLiteral("CharactersScreen"));
    }

    Character create(const QString& name, const char* document = "{}")
    {
        SheetData sheet(json::parse(QString::fromUtf8(document)));
        const Character character = db().createCharacter(false, name, sheet);
        clock.advanceMillis(60'000);
        return character;
    }

    void insertShared(const QString& kind, const QString& uuid, const QString& name)
    {
        Statement(db().ready(), "INSERT INTO shared_items (kind, uuid, name, meta_json, updated_at) "
                                "VALUES (?, ?, ?, '{}', '2025-01-01T10:00:00.000Z')")
            .bindAll(kind, uuid, name)
            .run();
    }

    QString cellText(CharactersScreen* page, int row, int column) const
    {
        auto* cell = qobject_cast<BodyCell*>(page->table()->cellAt(row, column));
        return cell ? cell->label()->text() : QString();
    }

    RowActions* actionsOf(CharactersScreen* page, int row) const
    {
        return qobject_cast<RowActions*>(page->table()->cellAt(row, 7));
    }

    void clickOutside()
    {
        OverlayLayer* layer = overlay();
        ASSERT_NE(layer, nullptr);
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(3, 3));
        settle();
    }

    std::optional<bool> archivedFlag(const QString& uuid)
    {
        const std::optional<Character> stored = db().characterByUuid(uuid);
        return stored ? std::optional<bool>(stored->isArchived) : std::nullopt;
    }

    QString bundleFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.path() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

TEST_F(CharactersScreenTest, SpinnerThenErrorWithoutHeaderThenThePage)
{
    test::FakeStreamSource<std::vector<Character>> source;
    state().override(charactersProvider, [&source](StateContainer&) {
        return std::make_unique<StreamValue<std::vector<Character>>>(source.source());
    });
    startSignedIn();
    CharactersScreen* page = openList();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->stateView()->face(), AsyncStateView::Face::loading);
    EXPECT_FALSE(page->header()->isVisible());

    source.push({});
    settle();
    EXPECT_EQ(page->stateView()->face(), AsyncStateView::Face::body);
    EXPECT_TRUE(page->header()->isVisible());
    EXPECT_EQ(page->charactersCard()->descriptionLabel()->text(),
              QStringLiteral("0 sheets you created. Favorites stay on top."));
    EXPECT_EQ(page->heatmap()->totalText(), QStringLiteral("0 sheet edits in the last year"));
    EXPECT_TRUE(page->emptyState()->isVisible());
    EXPECT_FALSE(page->table()->isVisible());
    EXPECT_EQ(page->sharedCard()->descriptionLabel()->text(), QStringLiteral("0 sheets from other players."));
    EXPECT_TRUE(get(QStringLiteral("sharedEmpty"))->isVisible());

    source.fail(QStringLiteral("The sheets could not be read."));
    settle();
    EXPECT_EQ(page->stateView()->face(), AsyncStateView::Face::error);
    EXPECT_EQ(page->stateView()->errorLabel()->text(), QStringLiteral("The sheets could not be read."));
    EXPECT_FALSE(page->header()->isVisible());
}

TEST_F(CharactersScreenTest, RowsInDisplayOrderWithTheirCellsPinsAndFavourites)
{
    startSignedIn();
    const Character plain = create(QStringLiteral("Ash"), R"({"overview": {"classes": []}})");
    const Character multi =
        create(QStringLiteral("Bryn"), R"({"overview": {"race": " Elf ", "background": "Sage",
        "classes": [{"name": "Fighter", "level": 3}, {"name": "Wizard", "level": 2}]}})");
    const Character favourite = create(QStringLiteral("Cael"));
    const Character broken = create(QStringLiteral("Dusk"));
    Statement(db().ready(), "UPDATE characters SET sheet_json = '{not json' WHERE uuid = ?")
        .bindAll(broken.uuid)
        .run();
    db().toggleFavorite(favourite);
    db().togglePin(QStringLiteral("character"), multi.uuid);
    db().togglePin(QStringLiteral("campaign"), plain.uuid); // the same id, another type
    db().notify();
    CharactersScreen* page = openList();

    ASSERT_EQ(page->table()->rowCount(), 4);
    EXPECT_EQ(page->charactersCard()->descriptionLabel()->text(),
              QStringLiteral("4 sheets you created. Favorites stay on top."));
    const QStringList names{cellText(page, 0, 1), cellText(page, 1, 1), cellText(page, 2, 1),
                            cellText(page, 3, 1)};
    EXPECT_EQ(names, (QStringList{"Cael", "Dusk", "Bryn", "Ash"}));
    EXPECT_EQ(cellText(page, 3, 0), QStringLiteral("4"));

    const QString none = QString::fromUtf8("—");
    EXPECT_EQ(cellText(page, 2, 2), QStringLiteral("Elf"));
    EXPECT_EQ(cellText(page, 2, 3), QStringLiteral("Fighter / Wizard"));
    EXPECT_EQ(cellText(page, 2, 4), QStringLiteral("5"));
    EXPECT_EQ(cellText(page, 2, 5), QStringLiteral("Sage"));
    EXPECT_EQ(cellText(page, 3, 3), none);
    EXPECT_EQ(cellText(page, 3, 4), QStringLiteral("1"));
    EXPECT_EQ(cellText(page, 3, 6), QStringLiteral("Jan 1, 2025"));
    // A sheet that cannot be read keeps its row with its name.
    for (int column : {2, 3, 4, 5})
        EXPECT_EQ(cellText(page, 1, column), none) << column;

    EXPECT_TRUE(actionsOf(page, 0)->favoriteButton()->isFavorite());
    EXPECT_EQ(actionsOf(page, 0)->favoriteButton()->toolTip(), QStringLiteral("Remove from favorites"));
    EXPECT_EQ(actionsOf(page, 1)->favoriteButton()->toolTip(), QStringLiteral("Add to favorites"));
    EXPECT_TRUE(qobject_cast<BodyCell*>(page->table()->cellAt(0, 0))->barShown());
    EXPECT_FALSE(qobject_cast<BodyCell*>(page->table()->cellAt(1, 0))->barShown());
    EXPECT_TRUE(actionsOf(page, 2)->pinButton()->isPinned());
    EXPECT_FALSE(actionsOf(page, 3)->pinButton()->isPinned()) << "a campaign pin is not a character pin";
    // Four creations on one day: one edit each.
    EXPECT_EQ(page->heatmap()->totalText(), QStringLiteral("4 sheet edits in the last year"));
}

TEST_F(CharactersScreenTest, OneCharacterReadsInTheSingular)
{
    startSignedIn();
    create(QStringLiteral("Ash"));
    CharactersScreen* page = openList();
    EXPECT_EQ(page->charactersCard()->descriptionLabel()->text(),
              QStringLiteral("1 sheet you created. Favorites stay on top."));
    EXPECT_EQ(page->heatmap()->totalText(), QStringLiteral("1 sheet edit in the last year"));
}

TEST_F(CharactersScreenTest, StarPinAndArchiveOnlyByTheArchiveButton)
{
    startSignedIn();
    const Character ash = create(QStringLiteral("Ash"));
    CharactersScreen* page = openList();
    QWidget* nameCell = page->table()->cellAt(0, 1);

    ASSERT_TRUE(click(QStringLiteral("favorite-") + ash.uuid));
    settle();
    EXPECT_TRUE(db().characterByUuid(ash.uuid)->isFavorite);
    EXPECT_TRUE(actionsOf(page, 0)->favoriteButton()->isFavorite());
    EXPECT_EQ(page->table()->cellAt(0, 1), nameCell) << "the row is updated in place";

    ASSERT_TRUE(click(QStringLiteral("pin-") + ash.uuid));
    settle();
    EXPECT_TRUE(actionsOf(page, 0)->pinButton()->isPinned());
    ASSERT_TRUE(click(QStringLiteral("pin-") + ash.uuid));
    settle();
    EXPECT_FALSE(actionsOf(page, 0)->pinButton()->isPinned());

    // Cancel, and a click beside the question, leave the character where it is.
    ASSERT_TRUE(click(QStringLiteral("archive-") + ash.uuid));
    auto* message = get<characterlist::ArchiveMessage>(QStringLiteral("archiveMessage"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(get<TextLabel>(QStringLiteral("archiveCharacterDialogTitle"))->text(),
              QStringLiteral("Archive character?"));
    EXPECT_EQ(message->plainText(),
              QString::fromUtf8("Archive Ash? It will be hidden from your list. You can "
                                "restore it later from Settings → Archive."));
    ASSERT_TRUE(click(QStringLiteral("archiveCharacterDialogCancel")));
    settle();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(archivedFlag(ash.uuid), false);
    ASSERT_TRUE(click(QStringLiteral("archive-") + ash.uuid));
    clickOutside();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(archivedFlag(ash.uuid), false);

    // The answer applies to the character asked about, though the list changed meanwhile.
    ASSERT_TRUE(click(QStringLiteral("archive-") + ash.uuid));
    const Character later = create(QStringLiteral("Bryn"));
    settle();
    ASSERT_TRUE(click(QStringLiteral("archiveCharacterDialogConfirm")));
    settle();
    EXPECT_EQ(archivedFlag(ash.uuid), true);
    EXPECT_EQ(archivedFlag(later.uuid), false);
    ASSERT_EQ(page->table()->rowCount(), 1);
    EXPECT_EQ(cellText(page, 0, 1), QStringLiteral("Bryn"));
}

TEST_F(CharactersScreenTest, ImportShowsOnlyWhatWasImported)
{
    startSignedIn();
    const Character a = create(QStringLiteral("Ash"));
    const Character b = create(QStringLiteral("Bryn"));
    const Character c = create(QStringLiteral("Cael"));
    const Json bundle = state().read(jsonIoProvider).get().bundle({a, b, c});
    const QString good =
        bundleFile(QStringLiteral("three.json"), QByteArray::fromStdString(json::dumpPretty(bundle)));
    const QString bad = bundleFile(QStringLiteral("bad.json"), "this is not JSON");
    CharactersScreen* page = openList();

    fileDialogs.openAnswer = std::nullopt; // cancelled
    ASSERT_TRUE(click(QStringLiteral("importJsonButton")));
    settle();
    EXPECT_TRUE(snackBarText().isEmpty());
    EXPECT_TRUE(log.lines().isEmpty());

    fileDialogs.openAnswer = bad;
    ASSERT_TRUE(click(QStringLiteral("importJsonButton")));
    settle();
    EXPECT_TRUE(snackBarText().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("Character import failed")));
    EXPECT_EQ(page->table()->rowCount(), 3);

    fileDialogs.openAnswer = good;
    ASSERT_TRUE(click(QStringLiteral("importJsonButton")));
    settle();
    EXPECT_EQ(snackBarText(), QStringLiteral("Imported 3 records (copies)"));
    EXPECT_EQ(page->table()->rowCount(), 6);
}

TEST_F(CharactersScreenTest, SharedSheetsListEightAndOfferTheRest)
{
    startSignedIn();
    for (int i = 1; i <= 8; ++i)
        insertShared(QStringLiteral("sheet_in"), QStringLiteral("in-%1").arg(i),
                     QStringLiteral("Shared %1").arg(i));
    insertShared(QStringLiteral("sheet_out"), QStringLiteral("out-1"), QStringLiteral("Mine, shared out"));
    insertShared(QStringLiteral("campaign_joined"), QStringLiteral("camp-1"), QStringLiteral("A campaign"));
    db().notify();
    CharactersScreen* page = openList();
    EXPECT_EQ(page->sharedCard()->descriptionLabel()->text(), QStringLiteral("8 sheets from other players."));
    EXPECT_EQ(page->sharedLines().size(), 8);
    EXPECT_FALSE(get(QStringLiteral("viewAllShared"))->isVisible());
    EXPECT_FALSE(get(QStringLiteral("sharedEmpty"))->isVisible());

    insertShared(QStringLiteral("sheet_in"), QStringLiteral("in-9"), QStringLiteral("Shared 9"));
    db().notify();
    settle();
    EXPECT_EQ(page->sharedLines().size(), 8);
    auto* viewAll = get<QPushButton>(QStringLiteral("viewAllShared"));
    EXPECT_TRUE(viewAll->isVisible());
    EXPECT_EQ(viewAll->text(), QStringLiteral("View all 9"));
    EXPECT_EQ(page->sharedLines().first()->name(), QStringLiteral("Shared 1"));

    ASSERT_TRUE(test::click(page->sharedLines().at(1)));
    settle();
    EXPECT_EQ(currentPath(), QStringLiteral("/characters/in-2"));
    openList();
    ASSERT_TRUE(click(QStringLiteral("viewAllShared")));
    settle();
    EXPECT_EQ(currentPath(), QStringLiteral("/shared"));
}

TEST_F(CharactersScreenTest, EachButtonGoesWhereItSays)
{
    startSignedIn();
    const Character ash = create(QStringLiteral("Ash"));
    const std::pair<QString, QString> routes[] = {
        {QStringLiteral("exploreOptionsButton"), QStringLiteral("/characters/builder")},
        {QStringLiteral("actionGuildButton"), QStringLiteral("/characters/action-guild")},
        {QStringLiteral("open-") + ash.uuid, QStringLiteral("/characters/") + ash.uuid},
        {QStringLiteral("edit-") + ash.uuid, QStringLiteral("/characters/") + ash.uuid},
    };
    for (const auto& [button, path] : routes) {
        openList();
        ASSERT_TRUE(click(button)) << button.toStdString();
        settle();
        EXPECT_EQ(currentPath(), path) << button.toStdString();
    }
    openList();
    ASSERT_TRUE(click(QStringLiteral("newCharacterButton")));
    settle();
    ASSERT_NE(overlay(), nullptr);
    EXPECT_NE(qobject_cast<CharacterCreatorScreen*>(overlay()->panel()), nullptr);
}

TEST_F(CharactersScreenTest, EmptyStateButtonsAndTheListBeneathASheet)
{
    startSignedIn();
    CharactersScreen* page = openList();
    ASSERT_TRUE(click(QStringLiteral("emptyExploreButton")));
    settle();
    EXPECT_EQ(currentPath(), QStringLiteral("/characters/builder"));
    openList();
    ASSERT_TRUE(click(QStringLiteral("createCharacterButton")));
    settle();
    ASSERT_NE(overlay(), nullptr);
    EXPECT_NE(qobject_cast<CharacterCreatorScreen*>(overlay()->panel()), nullptr);
    overlay()->dismiss();
    settle();

    // Beneath an open sheet the list waits, and catches up when it shows again.
    const Character ash = create(QStringLiteral("Ash"));
    settle();
    go(QStringLiteral("/characters/") + ash.uuid);
    settle();
    ASSERT_TRUE(page->beneathAnotherPage());
    create(QStringLiteral("Bryn"));
    settle();
    EXPECT_EQ(page->table()->rowCount(), 1);
    go(QStringLiteral("/characters"));
    settle();
    EXPECT_EQ(get<CharactersScreen>(QStringLiteral("CharactersScreen")), page) << "the same page";
    EXPECT_EQ(page->table()->rowCount(), 2);
}

TEST_F(CharactersScreenTest, Gallery)
{
    startSignedIn();
    CharactersScreen* page = openList();
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        resizeWindow(1280, 900);
        grab(QStringLiteral("characters_empty_%1").arg(mode == ThemeMode::light ? "light" : "dark"));
    }
    setTheme(ThemeMode::light);
    const Character ash =
        create(QStringLiteral("Ash Vey"), R"({"overview": {"race": "Human", "background": "Soldier",
        "classes": [{"name": "Fighter", "level": 3}, {"name": "Wizard", "level": 2}]},
        "changelog": [{"at": "2024-11-02T10:00:00Z"}, {"at": "2024-11-02T11:00:00Z"},
                      {"at": "2024-12-12T10:00:00Z"}]})");
    const Character bryn = create(QStringLiteral("Bryn of the Long Road, Keeper of the Seventh Gate"),
                                  R"({"overview": {"race": "Elf", "background": "Sage",
                                      "classes": [{"name": "Cleric", "level": 7}]}})");
    create(QStringLiteral("Cael"), R"({"overview": {"classes": []}})");
    db().toggleFavorite(bryn);
    db().togglePin(QStringLiteral("character"), ash.uuid);
    for (int i = 1; i <= 9; ++i)
        insertShared(QStringLiteral("sheet_in"), QStringLiteral("in-%1").arg(i),
                     QStringLiteral("Shared hero %1").arg(i));
    db().notify();
    settle();
    ASSERT_EQ(page->table()->rowCount(), 3);
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        const QString theme = mode == ThemeMode::light ? QStringLiteral("light") : QStringLiteral("dark");
        for (const int width : {1280, 600}) {
            resizeWindow(width, 1000);
            grab(QStringLiteral("characters_list_%1_%2").arg(width).arg(theme));
        }
        resizeWindow(1280, 900);
        ASSERT_TRUE(click(QStringLiteral("archive-") + ash.uuid));
        grab(QStringLiteral("characters_archive_%1").arg(theme));
        ASSERT_TRUE(click(QStringLiteral("archiveCharacterDialogCancel")));
        settle();
    }
}

} // namespace
} // namespace rurevuru
