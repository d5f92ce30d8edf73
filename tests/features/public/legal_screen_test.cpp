/*
 * Drives the terms, privacy and pledge pages in a running window and checks their headings,
 * headers and links. The fixture looks up the current page again on each call, reads the text runs
 * of its document and clicks a link by probing for a point that hits it. One test walks through
 * the three pages by route. The other stays with the privacy policy while a session starts and
 * ends, and checks that the words leading to account pages are links only while someone is signed
 * in.
 */
#include "features/public/legal_doc_view.h"
#include "features/public/legal_screen.h"
#include "features/public/pledge_screen.h"
#include "features/screen_rig.h"
#include "state/auth_controller.h"
#include "theme/text_label.h"
#include "widgets/page_header.h"
#include "widgets/text_runs_label.h"

#include <QPointer>
#include <QScrollArea>
#include <QTest>

namespace rurevuru {
namespace {

class LegalPages : public test::ScreenRig
{
protected:
    // Null when the current page is not a reading page. headings() and runOf() use the result
    // unchecked, so a test has to establish that such a page is shown before calling them.
    PublicReadingPage* reading() const { return qobject_cast<PublicReadingPage*>(currentPage()); }
    QStringList headings() const
    {
        QStringList out;
        for (auto* label : reading()->document()->findChildren<TextLabel*>(QStringLiteral("legalHeading")))
            out.append(label->text());
        return out;
    }
    // The label holding the run with this text, and the run's link ("" when plain).
    std::pair<TextRunsLabel*, QString> runOf(const QString& text) const
    {
        for (TextRunsLabel* label : reading()->document()->richTexts())
            for (const TextRun& run : label->runs())
                if (run.text == text)
                    return {label, run.link};
        return {nullptr, QString()};
    }
    // The assertions here end only this helper, not the test that called it. The caller notices a
    // failed click because the path it waits for never comes.
    void clickRun(const QString& text)
    {
        auto [label, link] = runOf(text);
        ASSERT_NE(label, nullptr);
        ASSERT_FALSE(link.isEmpty());
        reading()->scrollArea()->ensureWidgetVisible(label);
        settle();
        // Where a run lands depends on font and wrapping, so points 3 pixels apart are tried from
        // (2, 2) on. The match is on the link, not the text: another run in the same label with
        // the same link would do as well.
        for (int y = 2; y < label->height(); y += 3)
            for (int x = 2; x < label->width(); x += 3)
                if (label->linkAt({x, y}) == link) {
                    QTest::mouseClick(label, Qt::LeftButton, {}, {x, y});
                    return;
                }
        ADD_FAILURE() << "no link at " << text.toStdString();
    }
};

TEST_F(LegalPages, TermsAndPledgeShowTheirHeadingsAndHeaders)
{
    start(1440, 900, QStringLiteral("/terms"));
    ASSERT_NE(qobject_cast<LegalScreen*>(currentPage()), nullptr);
    EXPECT_EQ(reading()->header()->titleLabel()->text(), QStringLiteral("Terms of Service"));
    EXPECT_EQ(reading()->header()->description(), LegalScreen::kDescription);
    EXPECT_TRUE(get(QStringLiteral("public-chip-terms"))->property("highlighted").toBool());
    const QStringList terms = headings();
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(terms.size(), 12);
    EXPECT_EQ(terms.first(), QStringLiteral("1. Who operates the Service"));
    EXPECT_EQ(terms[4], QStringLiteral("5. Reference catalogs and intellectual property"));
    EXPECT_EQ(terms.last(), QStringLiteral("12. Contact"));

    go(QStringLiteral("/privacy"));
    // Terms and privacy are both a LegalScreen, so the type alone would already hold for the page
    // being left; doc() tells the two apart.
    ASSERT_TRUE(waitFor([this] {
        return qobject_cast<LegalScreen*>(currentPage()) != nullptr &&
               qobject_cast<LegalScreen*>(currentPage())->doc() == LegalDoc::privacy;
    }));
    EXPECT_EQ(reading()->header()->titleLabel()->text(), QStringLiteral("Privacy Policy"));
    EXPECT_EQ(reading()->header()->description(), LegalScreen::kDescription);
    EXPECT_TRUE(get(QStringLiteral("public-chip-privacy"))->property("highlighted").toBool());
    EXPECT_EQ(headings().size(), 12);
    EXPECT_EQ(headings()[2], QStringLiteral("3. When others can see your data"));

    go(QStringLiteral("/pledge"));
    ASSERT_TRUE(waitFor([this] { return qobject_cast<PledgeScreen*>(currentPage()) != nullptr; }));
    EXPECT_EQ(reading()->header()->titleLabel()->text(), QStringLiteral("Pledge"));
    EXPECT_EQ(headings(),
              (QStringList{QStringLiteral("This tool will not"), QStringLiteral("What this tool is for")}));
    const auto bullets = reading()->document()->findChildren<QWidget*>(QStringLiteral("pledgeBullet"));
    ASSERT_EQ(bullets.size(), 4);
    const QList<TextRun> first = bullets.first()->findChild<TextRunsLabel*>()->runs();
    ASSERT_EQ(first.size(), 2);
    // The bold run ends with its full stop, and the space that parts it from the rest belongs to
    // the second run.
    EXPECT_EQ(first[0], (TextRun{.text = QStringLiteral("DM or GM a campaign."), .bold = true}));
    EXPECT_TRUE(first[1].text.startsWith(QLatin1Char(' ')));
}

TEST_F(LegalPages, PrivacyLinksNeedingAnAccountFollowTheSession)
{
    start(1440, 900, QStringLiteral("/privacy"));
    ASSERT_NE(reading(), nullptr);
    const QString accountOnly[] = {QStringLiteral("Shared"), QStringLiteral("Settings → Archive"),
                                   QStringLiteral("Settings → Account")};
    for (const QString& word : accountOnly) {
        // runOf() gives an empty link both for plain text and for text that is not there, so the
        // label is checked first.
        ASSERT_NE(runOf(word).first, nullptr) << word.toStdString();
        EXPECT_EQ(runOf(word).second, QString()) << word.toStdString();
    }
    EXPECT_EQ(runOf(QStringLiteral("Terms of Service")).second, QStringLiteral("/terms"));

    addAlice();
    auth().logIn(QStringLiteral("alice"), QStringLiteral("secret pw"));
    ASSERT_TRUE(waitFor([this] { return auth().isSignedIn(); }));
    // Signing in may leave the policy or stay on it; either way the test goes on from the policy.
    if (reading() == nullptr)
        go(QStringLiteral("/privacy"));
    // A header without its own title marks the signed-in form of the page. reading() is tested
    // first because it can be null while pages change.
    ASSERT_TRUE(
        waitFor([this] { return reading() != nullptr && reading()->header()->titleLabel() == nullptr; }));
    EXPECT_EQ(reading()->header()->description(), LegalScreen::kDescription);
    EXPECT_EQ(runOf(QStringLiteral("Shared")).second, QStringLiteral("/shared"));
    EXPECT_EQ(runOf(QStringLiteral("Settings → Archive")).second, QStringLiteral("/settings/archive"));
    EXPECT_EQ(runOf(QStringLiteral("Settings → Account")).second, QStringLiteral("/settings/account"));

    const struct
    {
        QString word;
        QString path;
    } links[] = {{QStringLiteral("Settings → Account"), QStringLiteral("/settings/account")},
                 {QStringLiteral("Settings → Archive"), QStringLiteral("/settings/archive")},
                 {QStringLiteral("Shared"), QStringLiteral("/shared")},
                 {QStringLiteral("Terms of Service"), QStringLiteral("/terms")}};
    for (const auto& link : links) {
        // Each click leaves the policy, so it is opened again for the next word.
        go(QStringLiteral("/privacy"));
        ASSERT_TRUE(waitFor([this] { return reading() != nullptr; }));
        clickRun(link.word);
        ASSERT_TRUE(waitFor([&] { return path() == link.path; })) << link.word.toStdString();
    }

    // Signing out while the policy is shown turns the account links back into text.
    go(QStringLiteral("/privacy"));
    ASSERT_TRUE(waitFor([this] { return reading() != nullptr; }));
    auth().logOut();
    ASSERT_TRUE(waitFor([this] { return !auth().isSignedIn(); }));
    if (reading() == nullptr)
        go(QStringLiteral("/privacy"));
    // The title is back in the header once the page has its signed-out form; only then are the
    // links read.
    ASSERT_TRUE(
        waitFor([this] { return reading() != nullptr && reading()->header()->titleLabel() != nullptr; }));
    EXPECT_EQ(runOf(QStringLiteral("Shared")).second, QString());
    EXPECT_EQ(runOf(QStringLiteral("Terms of Service")).second, QStringLiteral("/terms"));
}

} // namespace
} // namespace rurevuru
