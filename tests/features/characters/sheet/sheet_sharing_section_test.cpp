/*
 * Exercises the sharing section of an open sheet page against the store, from the shared rows
 * through to the labels on screen. Shares are inserted straight into the table and read back as
 * the visible row texts. Removal is checked on both sides: the row leaves the page, and one
 * withdrawal joins the pending outbox. Each test signs in and creates its character before adding
 * shares, because a share is tied to the sheet's uuid.
 */
#include "data/sheet/sheet_data.h"
#include "data/store/sqlite_statement.h"
#include "features/characters/sheet/character_sheet_screen.h"
#include "features/characters/sheet/sheet_screen_fixture.h"
#include "features/characters/sheet/sheet_sharing_section.h"
#include "theme/text_label.h"

#include <QAbstractButton>

namespace rurevuru {
namespace {

class SheetSharingSectionTest : public test::SheetScreenFixture
{
protected:
    // Shares are listed newest first, so each row is stamped one minute before the last.
    void addShare(const QString& sheetUuid, const QString& meta)
    {
        // The first share gets 10:59, the second 10:58, and so on. Padding to two digits keeps the
        // stamps in order when compared as text, and the minutes last for sixty shares in one
        // test.
        const QString at =
            QStringLiteral("2025-01-01T10:%1:00.000Z").arg(59 - m_shares++, 2, 10, QLatin1Char('0'));
        Statement(db().ready(),
                  "INSERT INTO shared_items (kind, uuid, name, meta_json, updated_at) VALUES (?, ?, ?, ?, ?)")
            .bindAll(QStringLiteral("sheet_out"), sheetUuid, QStringLiteral("Mira"), meta, at)
            .run();
    }

    QString newCharacter() { return createSheet(Json::parse(R"({"overview": {"name": "Mira"}})")); }

    QStringList shownRows() const
    {
        QStringList texts;
        auto* section = get<SheetSharingSection>(QStringLiteral("sheetSharing"));
        for (QWidget* row : section->findChildren<QWidget*>(QStringLiteral("sheetShareRow"))) {
            // The search also returns hidden rows, so they are filtered out. Visibility is asked
            // relative to the section, which makes the answer independent of whether its own
            // ancestors are shown.
            if (row->isVisibleTo(section))
                texts << row->findChild<TextLabel*>(QStringLiteral("sheetShareName"))->text() +
                             row->findChild<TextLabel*>(QStringLiteral("sheetShareAccess"))->text();
        }
        return texts;
    }

    QList<QAbstractButton*> removeButtons() const
    {
        QList<QAbstractButton*> buttons;
        for (auto* button : window().findChildren<QAbstractButton*>(QStringLiteral("sheetShareRemove")))
            if (button->isVisible())
                buttons.append(button);
        return buttons;
    }

    // Pairs of entity uuid and operation, limited to shares so that other pending changes, such as
    // those for the character itself, cannot disturb a comparison.
    std::vector<std::pair<QString, QString>> shareOutbox()
    {
        std::vector<std::pair<QString, QString>> rows;
        for (const RowMap& row : db().pendingOutbox()) {
            if (columnOf(row, "entity_type").textForm() == QLatin1String("share"))
                rows.emplace_back(columnOf(row, "entity_uuid").textForm(), columnOf(row, "op").textForm());
        }
        return rows;
    }

    QString m_uuid;
    // Starts at zero in every test, since GoogleTest builds a new fixture object for each one.
    int m_shares = 0;
};

TEST_F(SheetSharingSectionTest, RowsComeFromTheSheetsOutgoingShares)
{
    startSignedIn();
    m_uuid = newCharacter();
    ASSERT_NE(openSheet(m_uuid), nullptr);
    EXPECT_TRUE(get<TextLabel>(QStringLiteral("sheetSharingEmpty"))->isVisible());
    EXPECT_TRUE(shownRows().isEmpty());

    // Six shares go in and two come out. Kai is trimmed and keeps edit; the blank username becomes
    // Player with the default view access. A blank id, a missing id, text that is not JSON and a
    // share of another sheet yield no row.
    addShare(m_uuid,
             R"({"shared_with_uuid": "u-kai", "shared_with_username": " Kai ", "permission": "edit"})");
    addShare(m_uuid, R"({"shared_with_uuid": "u-anon", "shared_with_username": "  "})");
    addShare(m_uuid, R"({"shared_with_uuid": " ", "shared_with_username": "No id"})");
    addShare(m_uuid, R"({"shared_with_username": "Missing id"})");
    addShare(m_uuid, "not json");
    addShare(newCharacter(), R"({"shared_with_uuid": "u-other", "shared_with_username": "Other sheet"})");
    // The rows were inserted while the page was already open, so it has to be told to read them.
    db().notify();
    ASSERT_TRUE(waitUntil([&] { return shownRows().size() == 2; })) << shownRows().join('|').toStdString();
    EXPECT_EQ(shownRows(), QStringList({QStringLiteral("Kai \u00b7 edit access"),
                                        QStringLiteral("Player \u00b7 view access")}));
    EXPECT_FALSE(get<TextLabel>(QStringLiteral("sheetSharingEmpty"))->isVisible());

    ASSERT_TRUE(click(QStringLiteral("sheetShareButton")));
    EXPECT_NE(find(QStringLiteral("shareIdentity")), nullptr) << "Share with player opens the share dialog";
}

TEST_F(SheetSharingSectionTest, RemoveAsksFirstThenDropsTheRowAndQueuesOneWithdrawal)
{
    startSignedIn();
    m_uuid = newCharacter();
    addShare(m_uuid, R"({"shared_with_uuid": "u-kai", "shared_with_username": "Kai"})");
    addShare(m_uuid, R"({"shared_with_uuid": "u-lee", "shared_with_username": "Lee"})");
    ASSERT_NE(openSheet(m_uuid), nullptr);
    ASSERT_EQ(shownRows().size(), 2);
    // The withdrawal is compared with this baseline, so entries queued during setup do not matter.
    const auto before = shareOutbox();

    ASSERT_TRUE(test::click(removeButtons().first()));
    ASSERT_TRUE(click(QStringLiteral("removeAccessCancel")));
    // Gives a wrongly started removal time to show up before the checks that nothing changed.
    settle();
    EXPECT_EQ(shownRows().size(), 2);
    EXPECT_EQ(shareOutbox(), before);

    ASSERT_TRUE(test::click(removeButtons().first()));
    ASSERT_TRUE(click(QStringLiteral("removeAccessSubmit")));
    ASSERT_TRUE(waitUntil([&] { return shownRows().size() == 1; }));
    EXPECT_EQ(shownRows(), QStringList({QStringLiteral("Lee \u00b7 view access")}));
    // The queued key joins sheet, the character's uuid and the recipient's id with colons.
    // Comparing the whole list proves that exactly one entry was added, at the end, and that Lee's
    // share queued nothing.
    auto expected = before;
    expected.emplace_back(QStringLiteral("sheet:") + m_uuid + QStringLiteral(":u-kai"),
                          QStringLiteral("unshare_sheet"));
    EXPECT_EQ(shareOutbox(), expected);
}

} // namespace
} // namespace rurevuru
