/*
 * Runs one keyboard test over lists that paint their rows and buttons. For each list a build
 * function fills in three rows and turns the list's signals into log lines. The test then moves to
 * the second row, presses each key and compares what was logged with the words the case table
 * gives for that list. The data of row "b" therefore decides what is expected, and changing it
 * means changing the table at the end as well.
 */
#include "data/store/models.h"
#include "features/characters/builder/builder_panel.h"
#include "features/characters/builder/character_builder_screen_state.h"
#include "features/characters/guild/guild_panel.h"
#include "features/characters/list/characters_table_delegate.h"
#include "features/combat/combat_log_card.h"
#include "features/contacts/contact_list_delegate.h"
#include "features/notifications/notification_list_delegate.h"
#include "features/npcs/npc_table_delegates.h"
#include "features/reference/catalog_list.h"
#include "features/reference/catalog_table_delegate.h"
#include "features/sessions/safety_tools_card.h"
#include "features/sessions/session_entry_list.h"
#include "features/settings/export_checklist.h"
#include "features/shared/shared_list_delegate.h"
#include "support/ui/widget_driver.h"
#include "theme/app_theme.h"
#include "theme/theme_controller.h"
#include "ui/list_row_view.h"
#include "ui/live_list_model.h"
#include "widgets/app_popup_menu.h"
#include "widgets/overlay_host.h"

#include <QKeySequence>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace rurevuru {
namespace {

// What a list's screen is told, one line per action, so every list reads alike.
using Log = QStringList;

// Builds one painted list of the program with the rows "a", "b" and "c" inside `host`, its
// signals written to the log as "<action> <row's key>".
using Build = std::function<ListRowView*(QWidget* host, Log& log)>;

// Makes a model, owned by the host, in which the key both tells the rows apart and is the display
// text; every other role gives an empty QVariant. Item is named at each call because it cannot be
// deduced from a lambda passed as a std::function.
template <typename Item>
LiveListModel<Item>* modelOf(QWidget* host, std::function<QString(const Item&)> key,
                             std::function<bool(const Item&, const Item&)> same = {})
{
    // The key function is needed twice, here and in the data lambda, so it is copied; `same` is
    // needed once and can be moved.
    return new LiveListModel<Item>({.key = key,
                                    .same = std::move(same),
                                    .data = [key](const Item& item, int role) -> QVariant {
                                        return role == Qt::DisplayRole ? QVariant(key(item)) : QVariant();
                                    }},
                                   host);
}

CatalogEntry entry(const char* uuid)
{
    CatalogEntry entry;
    // One text is both id and name, so the key in the log is also the row's name.
    entry.uuid = entry.name = QString::fromLatin1(uuid);
    entry.kind = QStringLiteral("spell");
    return entry;
}

// Selection is off, so the keys have to work from the current row alone. The view gets no parent
// here; the test puts it into the host's layout.
ListRowView* viewWith(ListRowDelegate* delegate, QAbstractItemModel* model)
{
    auto* view = new ListRowView;
    view->setRowDelegate(delegate);
    view->setModel(model);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    return view;
}

ListRowView* catalogTable(QWidget* host, Log& log)
{
    auto* model = modelOf<CatalogTableRow>(host, [](const CatalogTableRow& row) { return row.entry.uuid; });
    std::vector<CatalogTableRow> rows;
    for (const char* uuid : {"a", "b", "c"})
        rows.push_back({entry(uuid), false, {"12", "7"}});
    model->apply(rows);
    auto* delegate = new CatalogTableDelegate(*model);
    delegate->setLayout(2, false);
    QObject::connect(delegate, &CatalogTableDelegate::nameClicked, host,
                     [&log](const QString& uuid) { log << "open " + uuid; });
    QObject::connect(delegate, &CatalogTableDelegate::starClicked, host,
                     [&log](const QString& uuid) { log << "star " + uuid; });
    // Here the delegate reports that a menu is wanted and the handler opens none, so the log reads
    // "menu b" and no entries follow.
    QObject::connect(delegate, &CatalogTableDelegate::menuClicked, host,
                     [&log](const QString& uuid, const QRect&) { log << "menu " + uuid; });
    return viewWith(delegate, model);
}

ListRowView* catalogCards(QWidget* host, Log& log)
{
    auto* list = new CatalogList([&log](const QString& uuid, bool) { log << "star " + uuid; }, host);
    std::vector<CatalogEntry> entries;
    for (const char* uuid : {"a", "b", "c"})
        entries.push_back(entry(uuid));
    list->update(entries, {});
    // The view returned below lives inside this widget, so the widget itself goes into the layout.
    // The test adds only a view that has no parent.
    host->layout()->addWidget(list);
    return list->list();
}

ListRowView* contacts(QWidget* host, Log& log)
{
    // Two contacts count as the same by uuid alone, which is enough because the rows are applied
    // once.
    auto* model = modelOf<Contact>(
        host, [](const Contact& contact) { return contact.uuid; },
        [](const Contact& a, const Contact& b) { return a.uuid == b.uuid; });
    // Only a contact the user saved can be removed: "b" is one.
    model->apply(std::vector<Contact>{
        {"a", "a", false, false, "{}"}, {"b", "b", false, true, "{}"}, {"c", "c", true, false, "{}"}});
    auto* delegate = new ContactListDelegate(*model);
    QObject::connect(delegate, &ContactListDelegate::starClicked, host,
                     [&log](const QString& uuid) { log << "star " + uuid; });
    QObject::connect(delegate, &ContactListDelegate::removeClicked, host,
                     [&log](const QString& uuid) { log << "remove " + uuid; });
    return viewWith(delegate, model);
}

ListRowView* notifications(QWidget* host, Log& log)
{
    auto* model = modelOf<AppNotification>(
        host, [](const AppNotification& n) { return n.title; },
        [](const AppNotification& a, const AppNotification& b) { return a.id == b.id; });
    // The key is the title but the signals carry the id. Ids start at 1, so row "b" has id 2 and
    // is expected to log "read 2" and "remove 2".
    std::vector<AppNotification> rows(3);
    for (int i = 0; i < 3; ++i) {
        rows[i].id = i + 1;
        rows[i].title = QString(QChar('a' + i));
    }
    model->apply(rows);
    auto* delegate = new NotificationListDelegate(*model);
    QObject::connect(delegate, &NotificationListDelegate::tapped, host,
                     [&log](std::int64_t id) { log << QStringLiteral("read %1").arg(id); });
    QObject::connect(delegate, &NotificationListDelegate::deleteClicked, host,
                     [&log](std::int64_t id) { log << QStringLiteral("remove %1").arg(id); });
    return viewWith(delegate, model);
}

ListRowView* shared(QWidget* host, Log& log)
{
    auto* model = modelOf<SharedItem>(
        host, [](const SharedItem& item) { return item.uuid; },
        [](const SharedItem& a, const SharedItem& b) { return a.uuid == b.uuid; });
    // "b" is a sheet the user shared out: it opens and can be unshared.
    std::vector<SharedItem> rows(3);
    for (int i = 0; i < 3; ++i) {
        rows[i].kind = i == 1 ? QStringLiteral("sheet_out") : QStringLiteral("campaign_joined");
        rows[i].uuid = rows[i].name = QString(QChar('a' + i));
    }
    model->apply(rows);
    auto* delegate = new SharedListDelegate(*model);
    QObject::connect(delegate, &SharedListDelegate::actionClicked, host,
                     [&log](const SharedItem& item, SharedListDelegate::Action action) {
                         // The action's number picks the word, so this array must have a word for
                         // each value of SharedListDelegate::Action, in the same order.
                         const char* names[] = {"open", "unshare", "leave"};
                         log << QString::fromLatin1(names[int(action)]) + QLatin1Char(' ') + item.uuid;
                     });
    return viewWith(delegate, model);
}

ListRowView* sessionEntries(QWidget* host, Log& log)
{
    auto* list = new SessionEntryList({.removable = true}, host);
    list->apply({{"a", "a", ""}, {"b", "b", "detail"}, {"c", "c", ""}});
    // The signal carries a row number, so the key is looked up in the list: row 1 gives "remove
    // b".
    QObject::connect(list, &SessionEntryList::removeClicked, host,
                     [&log, list](int row) { log << "remove " + list->rowAt(row).key; });
    return list;
}

ListRowView* exportChecklist(QWidget* host, Log& log)
{
    auto* list = new ExportChecklist(host);
    // Only "b" starts ticked. Return, keypad Enter and Space are each expected to log "untick b",
    // one after the other, so a press must only report the change and leave the tick as setItems
    // gave it.
    list->setItems({{"a", "a", "", false}, {"b", "b", "", true}, {"c", "c", "", false}});
    QObject::connect(list, &ExportChecklist::toggled, host, [&log](const QString& uuid, bool ticked) {
        log << (ticked ? "tick " : "untick ") + uuid;
    });
    host->layout()->addWidget(list);
    return list->view();
}

ListRowView* safetyMessages(QWidget* host, Log&)
{
    // No signal is connected, and each key is expected to log nothing. The arrows, Home and End
    // must still move between the messages.
    auto* list = new SafetyMessageList(host);
    list->apply({{"a", "Pause", ""}, {"b", "Ouch", "Too much"}, {"c", "Fade", ""}});
    return list;
}

// A table of painted rows says which of its buttons was pressed; the log names it.
void logButtons(TableRowDelegate* delegate, QWidget* host, Log& log, const QStringList& names)
{
    // The button's id is its place in `names`, so the names must follow the delegate's ids from 0.
    // For an id outside the list value() gives an empty string, and the log line then lacks its
    // word.
    QObject::connect(
        delegate, &TableRowDelegate::buttonClicked, host,
        [&log, names](const QString& key, int id) { log << names.value(id) + QLatin1Char(' ') + key; });
}

ListRowView* characters(QWidget* host, Log& log)
{
    auto* model = modelOf<CharacterTableRow>(host, [](const CharacterTableRow& row) { return row.uuid; });
    // "b" is a favourite; "c" is pinned.
    std::vector<CharacterTableRow> rows(3);
    rows[0].uuid = "a", rows[0].name = "Ash";
    // "b" is the favourite and not the pinned row, and its menu is expected to offer "Pin to right
    // sidebar".
    rows[1].uuid = "b", rows[1].name = "Bryn", rows[1].favorite = true;
    rows[2].uuid = "c", rows[2].name = "Cael", rows[2].pinned = true;
    model->apply(rows);
    auto* delegate = new CharactersTableDelegate(*model);
    // The ids run from 0 for the star to 4 for archive. Space is expected to press the first and
    // Delete the last.
    logButtons(delegate, host, log, {"star", "pin", "open", "edit", "archive"});
    return viewWith(delegate, model);
}

// Used by both NPC tables, whose ids start with the pin at 0. There is no star here, so Space is
// expected to log "pin b" where the characters log "star b".
const QStringList kNpcButtons{"pin", "open", "edit", "archive"};

ListRowView* npcSheets(QWidget* host, Log& log)
{
    auto* model = modelOf<SheetNpcTableRow>(host, [](const SheetNpcTableRow& row) { return row.uuid; });
    std::vector<SheetNpcTableRow> rows(3);
    rows[0].uuid = "a", rows[0].name = "Abe";
    // "b" is pinned already, and Space still logs "pin b": the log names the button pressed, not
    // the state that follows.
    rows[1].uuid = "b", rows[1].name = "Vex", rows[1].pinned = true;
    rows[2].uuid = "c", rows[2].name = "Zed";
    model->apply(rows);
    auto* delegate = new SheetNpcsDelegate(*model);
    logButtons(delegate, host, log, kNpcButtons);
    return viewWith(delegate, model);
}

ListRowView* liteNpcs(QWidget* host, Log& log)
{
    auto* model = modelOf<LiteNpcTableRow>(host, [](const LiteNpcTableRow& row) { return row.uuid; });
    std::vector<LiteNpcTableRow> rows(3);
    rows[0].uuid = "a", rows[0].name = "Archer";
    // "b" is not pinned here, so the two NPC tables together try the pin button on a pinned and on
    // an unpinned row.
    rows[1].uuid = "b", rows[1].name = "Guard";
    rows[2].uuid = "c", rows[2].name = "Sildar";
    model->apply(rows);
    auto* delegate = new LiteNpcsDelegate(*model);
    logButtons(delegate, host, log, kNpcButtons);
    return viewWith(delegate, model);
}

ListRowView* builderOptions(QWidget* host, Log& log)
{
    auto* panel = new builder::BuilderPanel(host);
    // "b" is the pick: Enter on it picks it again, as a click does.
    panel->show(builderHubs().front(), {{"a", "a", "Race"}, {"b", "b", "Race"}, {"c", "c", "Race"}},
                QStringLiteral("b"));
    // Enter is the one key expected to do something here; Space, Menu and Delete must log nothing.
    QObject::connect(panel, &builder::BuilderPanel::optionTapped, host,
                     [&log](const QString& name) { log << "pick " + name; });
    host->layout()->addWidget(panel);
    return panel->list();
}

ListRowView* guildOptions(QWidget* host, Log& log)
{
    auto* panel = new guild::GuildPanel(host);
    // "b" is pinned: Enter still opens it.
    panel->show(guildHubs().front(), {{"", "a", "", "a"}, {"", "b", "", "b"}, {"", "c", "", "c"}},
                {QStringLiteral("b")});
    // This signal hands over an id where the builder's hands over a name; both write the same
    // "pick b".
    QObject::connect(panel, &guild::GuildPanel::optionTapped, host,
                     [&log](const QString& id) { log << "pick " + id; });
    host->layout()->addWidget(panel);
    return panel->list();
}

// Log lines are read, not acted on: the keys move between them and do nothing else.
ListRowView* combatLog(QWidget* host, Log&)
{
    auto* card = new CombatLogCard(host);
    // The card takes its lines together with an encounter, so a small one is made with just a uuid
    // and a round.
    Encounter encounter;
    encounter.uuid = QStringLiteral("e");
    encounter.round = 1;
    card->apply(encounter, {{1, "a"}, {2, "b"}, {3, "c"}});
    host->layout()->addWidget(card);
    return card->box();
}

// The log expected from each key, empty when the key does nothing. `enter` covers Return and the
// keypad's Enter, `menu` covers the Menu key and Shift+F10, and `remove` is Delete. The cases fill
// these by position, so the order of the fields matters.
struct Keys
{
    QString enter;
    QString space;
    QString menu;
    QString remove;
};

struct ListCase
{
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    Build build;
    Keys onB; // what each key does on the row "b"; empty for nothing
};

class PaintedRowKeys : public ::testing::TestWithParam<ListCase>
{
protected:
    // Runs before the test body, so the theme is set before any list is built.
    void SetUp() override { controller.setTheme(AppTheme::light(), false); }

    // As a member it outlives the host and the list, which are locals of the test body.
    ThemeController controller;
};

TEST_P(PaintedRowKeys, TheCurrentRowAnswersTheKeysOfWhatItOffers)
{
    const ListCase& c = GetParam();
    QWidget host;
    // The layout must be there before the build function runs, because several of them add their
    // widget to host.layout().
    new QVBoxLayout(&host);
    Log log;
    ListRowView* view = c.build(&host, log);
    if (view->parentWidget() == nullptr)
        host.layout()->addWidget(view);
    host.resize(900, 400);
    host.show();
    // A widget gets the keyboard focus only in a window that is up, so the test stops here if the
    // window does not appear.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    test::settleEvents();

    ASSERT_NE(view->focusPolicy() & Qt::TabFocus, 0) << "Tab reaches the list";
    // The reason says that the focus came by Tab, as it would for a keyboard user.
    view->setFocus(Qt::TabFocusReason);
    test::settleEvents();
    ASSERT_TRUE(view->hasFocus());
    QTest::keyClick(view, Qt::Key_End);
    EXPECT_EQ(view->currentIndex().row(), 2);
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_EQ(view->currentIndex().row(), 0);
    // Down from the first row lands on "b", the row that every expectation is about. This is an
    // ASSERT because on another row all the checks below would mean nothing.
    QTest::keyClick(view, Qt::Key_Down);
    ASSERT_EQ(view->currentIndex().row(), 1);
    EXPECT_TRUE(view->showsFocusRing());

    // Sends one key and returns what it logged, joined by "|". The log is emptied first, so
    // presses do not mix, and a key that acts twice reads "star b|star b" and fails.
    const auto press = [&](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        log.clear();
        QTest::keyClick(view, Qt::Key(key), modifiers);
        test::settleEvents();
        // A row menu the list opened itself reads as its entries, and closes again.
        if (auto* menu = host.findChild<AppPopupMenu*>();
            menu && menu->layer() && !menu->layer()->isClosing()) {
            // A menu still closing from an earlier press does not pass the condition above, so its
            // entries are not read a second time.
            QStringList entries;
            for (const AppMenuEntry& entry : menu->entries())
                entries << entry.label;
            log << "menu: " + entries.join(QLatin1Char(','));
            // The next press must go to the list and not to an open menu, so the menu is closed
            // and the events settled first.
            menu->layer()->dismiss();
            test::settleEvents();
        }
        return log.join(QLatin1Char('|'));
    };
    EXPECT_EQ(press(Qt::Key_Return), c.onB.enter);
    // The keypad's Enter has a key code of its own and comes with a modifier, so a list that
    // handles Return alone fails here.
    EXPECT_EQ(press(Qt::Key_Enter, Qt::KeypadModifier), c.onB.enter);
    EXPECT_EQ(press(Qt::Key_Space), c.onB.space);
    EXPECT_EQ(press(Qt::Key_Menu), c.onB.menu);
    // Shift+F10 is the usual other way to ask for a context menu and must do the same as the Menu
    // key.
    EXPECT_EQ(press(Qt::Key_F10, Qt::ShiftModifier), c.onB.menu);
    EXPECT_EQ(press(Qt::Key_Delete), c.onB.remove);
    // None of the keys may move the current row. The handlers only write to the log, so "remove b"
    // leaves the row in place.
    EXPECT_EQ(view->currentIndex().row(), 1);

    // Each painted button is named, and the list names those of the current row.
    const QList<RowButton> buttons =
        view->rowDelegate()->rowButtons(view->currentIndex(), view->visualRect(view->currentIndex()));
    QStringList names;
    for (const RowButton& button : buttons) {
        EXPECT_FALSE(button.name.isEmpty());
        // visualRect gives the row in viewport coordinates and the buttons are placed within it,
        // so each rectangle can be held against the viewport. One that sticks out would be partly
        // out of reach for the mouse.
        EXPECT_TRUE(view->viewport()->rect().contains(button.rect)) << button.name.toStdString();
        names << button.name;
    }
    // The names are joined in the order the delegate gives them. A row without buttons must have
    // an empty description, not a bare "Buttons: ".
    EXPECT_EQ(view->accessibleDescription(),
              names.isEmpty() ? QString() : QStringLiteral("Buttons: ") + names.join(QStringLiteral(", ")));
}

// Each case gives enter, space, menu and remove for row "b". "menu b" comes from a signal the
// build function logged, while "menu: Edit,Archive" lists the entries of a menu the list opened
// itself. A new list needs a build function and a line here.
INSTANTIATE_TEST_SUITE_P(
    Lists, PaintedRowKeys,
    ::testing::Values(ListCase{"CatalogTable", catalogTable, {"open b", "star b", "menu b", ""}},
                      ListCase{"CatalogCards", catalogCards, {"", "star b", "", ""}},
                      ListCase{"Contacts", contacts, {"", "star b", "", "remove b"}},
                      ListCase{"Notifications", notifications, {"read 2", "read 2", "", "remove 2"}},
                      ListCase{"Shared", shared, {"open b", "", "", "unshare b"}},
                      ListCase{"SessionEntries", sessionEntries, {"", "", "", "remove b"}},
                      ListCase{"ExportChecklist", exportChecklist, {"untick b", "untick b", "", ""}},
                      ListCase{"SafetyMessages", safetyMessages, {"", "", "", ""}},
                      ListCase{"Characters",
                               characters,
                               {"open b", "star b", "menu: Pin to right sidebar,Edit,Archive", "archive b"}},
                      ListCase{
                          "NpcSheets", npcSheets, {"open b", "pin b", "menu: Edit,Archive", "archive b"}},
                      ListCase{"LiteNpcs", liteNpcs, {"open b", "pin b", "menu: Edit,Archive", "archive b"}},
                      ListCase{"BuilderOptions", builderOptions, {"pick b", "", "", ""}},
                      ListCase{"GuildOptions", guildOptions, {"pick b", "", "", ""}},
                      ListCase{"CombatLog", combatLog, {"", "", "", ""}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace rurevuru
