/*
 * Walks a signed-in app through its social pages and dialogs and takes pictures of them in both
 * themes. Nothing here compares the pictures; the one check is that a dialog's overlay is really
 * there before it is pictured. The seeded records tie the helpers together: the dialog test finds
 * its rows by their uuids and by their place in the list, so a change to the seed can leave a
 * dialog unopened. The empty pages have to be taken before the seed goes in, since no helper takes
 * it out again.
 */
#include "data/json/json_util.h"
#include "features/contacts/contact_list_delegate.h"
#include "features/contacts/contacts_screen.h"
#include "features/shared/shared_list_delegate.h"
#include "features/shared/shared_screen.h"
#include "state/preference_controllers.h"
#include "support/ui/screen_fixture.h"
#include "ui/list_row_view.h"
#include "widgets/overlay_host.h"

#include <QTest>

namespace rurevuru {
namespace {

// Pictures of the contacts, shared items and notifications pages for a person to look at:
// filled and empty, wide and narrow, light and dark, and their dialogs.
class SocialPictures : public test::ScreenFixture
{
protected:
    void SetUp() override { startSignedIn(); }

    void seedAll()
    {
        // Builds the list of named objects that a contact's connections hold. "Tomb of Ash"
        // becomes an object with uuid "id-Tomb of Ash" and that name, so two contacts given the
        // same name here also share its uuid.
        const auto named = [](std::initializer_list<const char*> names) {
            Json list = Json::array();
            for (const char* name : names)
                list.push_back(Json{{"uuid", std::string("id-") + name}, {"name", name}});
            return list;
        };
        // The five contacts differ in their flags and connections: alice is favorite and saved
        // with no connections, dalia only saved, evan has a campaign and no flag. cora has three
        // names in one list and one in another, which gives her the longest set of shared sheets.
        // Her uuid u3 comes back below as the recipient of sheet c2.
        Json contacts = Json::array(
            {Json{{"uuid", "u1"}, {"username", "alice"}, {"is_favorite", true}, {"is_saved", true}},
             Json{{"uuid", "u2"},
                  {"username", "bramble_the_bard"},
                  {"is_favorite", true},
                  {"campaigns", named({"Curse of the Hollow Crown", "Tomb of Ash"})},
                  {"shared_in", named({"Ann Vell"})}},
             Json{{"uuid", "u3"},
                  {"username", "cora"},
                  {"shared_in", named({"Brom", "Cid the Unready", "Dwyn"})},
                  {"shared_out", named({"Ilsa Brightwater"})}},
             Json{{"uuid", "u4"}, {"username", "dalia"}, {"is_saved", true}},
             Json{{"uuid", "u5"}, {"username", "evan"}, {"campaigns", named({"Tomb of Ash"})}}});
        // One record for each of the four lists. DialogsGallery looks up c2 for "unshare" and k1
        // for "leave", so c2 has to stay an outgoing sheet and k1 a joined campaign.
        Json shared{{"incoming_sheets", Json::array({Json{{"uuid", "c1"},
                                                          {"name", "Ann Vell"},
                                                          {"class_name", "Wizard"},
                                                          {"level", 5},
                                                          {"owner_username", "bramble_the_bard"},
                                                          {"permission", "view"},
                                                          {"updated_at", "2025-03-07T12:00:00Z"}}})},
                    {"outgoing_sheets", Json::array({Json{{"uuid", "c2"},
                                                          {"name", "Ilsa Brightwater"},
                                                          {"shared_with_uuid", "u3"},
                                                          {"shared_with_username", "cora"},
                                                          {"permission", "edit"},
                                                          {"shared_at", "2025-03-05T12:00:00Z"}}})},
                    {"joined_campaigns", Json::array({Json{{"uuid", "k1"},
                                                           {"name", "Curse of the Hollow Crown"},
                                                           {"owner_username", "bramble_the_bard"},
                                                           {"member_count", 5},
                                                           {"role", "player"},
                                                           {"updated_at", "2025-03-06T12:00:00Z"}}})},
                    {"owned_campaigns", Json::array({Json{{"uuid", "k2"},
                                                          {"name", "Tomb of Ash"},
                                                          {"owner_username", "gamemaster"},
                                                          {"member_count", 4},
                                                          {"member_names", "alice, cora, evan"},
                                                          {"updated_at", "2025-02-28T12:00:00Z"}}})}};
        // Two unread and one read. The second has neither title nor body, which pictures the short
        // row whose title falls back to the type, "sheet_share".
        Json notifications =
            Json::array({Json{{"id", 1},
                              {"type", "campaign_invite"},
                              {"title", "bramble_the_bard invited you to Curse of the Hollow Crown"},
                              {"body", "Accept from the campaign list to take a seat at the table."},
                              {"is_read", false},
                              {"created_at", "2025-03-08T21:05:00Z"}},
                         Json{{"id", 2},
                              {"type", "sheet_share"},
                              {"title", ""},
                              {"body", ""},
                              {"is_read", false},
                              {"created_at", "2025-03-07T09:30:00Z"}},
                         Json{{"id", 3},
                              {"type", "session"},
                              {"title", "Session tomorrow: Tomb of Ash"},
                              {"body", "Starts at 7:00 PM."},
                              {"is_read", true},
                              {"created_at", "2025-03-01T18:00:00Z"}}});
        db().applyRemotePull(
            Json{{"contacts", contacts}, {"shared", shared}, {"notifications", notifications}});
        settle();
    }

    // Takes 2 widths x 2 themes x 3 pages, so 12 pictures a call. The state only goes into the
    // name, as in social_contacts_empty_1280_light; the caller must have brought the data into
    // that state first.
    void grabPages(const QString& state)
    {
        for (const int width : {1280, 700}) {
            resizeWindow(width, 860);
            for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
                setTheme(mode);
                const QString suffix =
                    QLatin1Char('_') + state + QLatin1Char('_') + QString::number(width) +
                    (mode == ThemeMode::light ? QStringLiteral("_light") : QStringLiteral("_dark"));
                for (const char* page : {"contacts", "shared", "notifications"}) {
                    // Each page is opened again after the width and theme are set, and settled
                    // before the picture, so that no picture shows a change half done.
                    go(QLatin1Char('/') + QString::fromLatin1(page));
                    settle();
                    grab(QStringLiteral("social_") + QString::fromLatin1(page) + suffix);
                }
            }
        }
    }

    // Presses an action of the shared item's row, where the row paints it.
    void pressShared(const QString& uuid, SharedListDelegate::Action action)
    {
        auto* page = get<SharedScreen>(QStringLiteral("SharedScreen"));
        // The row is found by uuid because its position depends on how the screen orders its list.
        // If no row matches, nothing is clicked, and grabDialog then fails on the missing overlay.
        for (int i = 0; i < page->listed().rowCount(); ++i) {
            if (page->listed().item(i).uuid != uuid)
                continue;
            // The action is painted by the delegate and is no button that could be clicked by
            // name. visualRect answers in viewport coordinates, so the click has to go to the
            // viewport and not to the list itself.
            const QRect row = page->list()->visualRect(page->listed().index(i));
            QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {},
                              SharedListDelegate::actionRect(row, page->listed().item(i), action).center());
        }
    }

    // For dialogs that a named button opens: the click is wrapped as the opening step of the
    // overload below, whose overlay check also tells whether it worked.
    void grabDialog(const QString& page, const QString& button, const QString& name)
    {
        grabDialog(
            page, [this, button] { click(button); }, name);
    }

    // Opens the dialog afresh for each theme. The opening step runs after the page has settled, so
    // it must look up its widgets and row positions when called, not hold on to them from an
    // earlier round.
    void grabDialog(const QString& page, const std::function<void()>& open, const QString& name)
    {
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            setTheme(mode);
            go(page);
            settle();
            open();
            settle();
            // In a helper, ASSERT_NE leaves only the helper. If the light "unshare" dialog is
            // missing, its dark picture is skipped too, but the test still goes on to "leave".
            ASSERT_NE(overlay(), nullptr) << name.toStdString();
            grab(QStringLiteral("social_dialog_") + name +
                 (mode == ThemeMode::light ? QStringLiteral("_light") : QStringLiteral("_dark")));
            // Closed before the next round; an overlay left open could satisfy that round's check
            // in place of the new dialog.
            overlay()->close();
            settle();
        }
    }
};

TEST_F(SocialPictures, PagesEmptyAndFilledGallery)
{
    grabPages(QStringLiteral("empty"));
    seedAll();
    grabPages(QStringLiteral("filled"));
}

TEST_F(SocialPictures, DialogsGallery)
{
    seedAll();
    // Dialogs are taken at this one width, so four dialogs in two themes give eight pictures.
    resizeWindow(1280, 860);
    grabDialog(QStringLiteral("/contacts"), QStringLiteral("addContactButton"),
               QStringLiteral("add_contact"));
    grabDialog(
        QStringLiteral("/contacts"),
        [this] {
            // alice is saved and listed first; her "Remove" is painted at the row's end.
            auto* page = get<ContactsScreen>(QStringLiteral("ContactsScreen"));
            const QRect row = page->list()->visualRect(page->listed().index(0));
            // removeRect knows only the row's rectangle, so index 0 alone decides whose dialog
            // opens. The dark round presses the same place and needs alice still to be there.
            QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {},
                              ContactListDelegate::removeRect(row).center());
        },
        QStringLiteral("remove_contact"));
    grabDialog(
        QStringLiteral("/shared"),
        [this] { pressShared(QStringLiteral("c2"), SharedListDelegate::Action::unshare); },
        QStringLiteral("unshare"));
    grabDialog(
        QStringLiteral("/shared"),
        [this] { pressShared(QStringLiteral("k1"), SharedListDelegate::Action::leave); },
        QStringLiteral("leave"));
}

} // namespace
} // namespace rurevuru
