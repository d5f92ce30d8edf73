/*
 * Drives the help page in a window against a scripted server: the feedback form's checks, its
 * sending states and length limit, and the way the guide's cards arrive around it. HelpPage opens
 * the page and gives short ways to the form's widgets. Most tests start from open(), which waits
 * until the guide is complete; the last two look at the time before that, so they open the page
 * themselves. A test that sends a valid message scripts the reply before it presses the button.
 */
#include "features/docs/docs_guide_section_card.h"
#include "features/docs/docs_guide_view.h"
#include "features/help/feedback_card.h"
#include "features/help/help_screen.h"
#include "features/screen_rig.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"
#include "widgets/banner.h"
#include "widgets/page_header.h"
#include "widgets/toc_link.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include <cmath>

namespace rurevuru {
namespace {

using test::ScriptedReply;

// The helpers reach the widgets through the current screen on each call, so none of them keeps a
// pointer to a page that has been left.
class HelpPage : public test::ScreenRig
{
protected:
    // The default width gives the side by side layout; the test of the stacked one passes 959. A
    // failed ASSERT returns from open() alone, and the calling test goes on.
    void open(int width = 1440)
    {
        startSignedIn();
        resizeWindow(width, 900);
        go(QStringLiteral("/help"));
        ASSERT_NE(help(), nullptr);
        // The guide's cards come in turns after the page first paints.
        ASSERT_TRUE(waitFor([this] { return help()->guide()->complete(); }));
    }
    HelpScreen* help() const { return page<HelpScreen>(); }
    FeedbackCard* card() const { return help()->feedbackCard(); }
    QPlainTextEdit* message() const { return card()->messageField()->plainTextEdit(); }
    void write(const QString& text) { message()->setPlainText(text); }
    // Needs the button enabled, so a send that is still running fails here and does not pass as an
    // ignored click.
    void send()
    {
        ASSERT_TRUE(card()->sendButton()->isEnabled());
        QTest::mouseClick(card()->sendButton(), Qt::LeftButton);
    }
    // isVisible() is also false when a parent is hidden, so this holds only for a banner that is
    // really shown on the page.
    bool errorShown(const QString& text) const
    {
        return card()->errorBanner()->isVisible() && card()->errorBanner()->text() == text;
    }
};

TEST_F(HelpPage, ShortMessagesAreRefusedAndTrimmedOnesSent)
{
    // Scripted at the start, though the two short messages must not reach the server: the third
    // send is the one that uses it.
    server.script(QStringLiteral("feedback"), ScriptedReply::json(200, Json{{"ok", true}}));
    open();
    EXPECT_EQ(help()->header()->description(), HelpScreen::kDescription);
    EXPECT_EQ(card()->type(), QStringLiteral("question"));
    EXPECT_EQ(card()->pagePath(), QStringLiteral("/help"));
    EXPECT_FALSE(card()->errorBanner()->isVisible());
    // The banner stands under the button in its own room: the form stays where it was.
    const auto formPlace = [this] {
        return std::make_pair(card()->messageField()->mapTo(card(), QPoint()),
                              card()->sendButton()->mapTo(card(), QPoint()));
    };
    const auto placeBefore = formPlace();

    // As typed, both texts have ten characters or more; only after trimming are they too short, at
    // 0 and 9.
    for (const QString& shortOne : {QStringLiteral("          "), QStringLiteral("  123456789  ")}) {
        write(shortOne);
        send();
        settle();
        EXPECT_TRUE(errorShown(QStringLiteral("Write at least 10 characters.")));
        EXPECT_EQ(requestsTo(QStringLiteral("feedback")), 0);
        EXPECT_EQ(formPlace(), placeBefore);
        EXPECT_GT(card()->errorBanner()->mapTo(card(), QPoint()).y(), placeBefore.second.y());
    }
    grabThemes(QStringLiteral("help_feedback_error"));

    ASSERT_TRUE(choose(QStringLiteral("feedbackType"), QStringLiteral("Bug")));
    // A page of three spaces goes out as an empty page_url, yet the field itself keeps the spaces,
    // as pagePath() shows after the send.
    card()->pageField()->lineEdit()->setText(QStringLiteral("   "));
    write(QStringLiteral("  1234567890  "));
    // The counter counts the text as typed: ten digits and four spaces make 14, though only the
    // ten digits are sent.
    EXPECT_EQ(card()->counter()->text(), QStringLiteral("14/4000"));
    send();
    // Read before any wait, while the request is still out. The disabled button keeps a second
    // click from sending the message twice.
    EXPECT_EQ(card()->sendButton()->text(), QStringLiteral("Sending…"));
    EXPECT_FALSE(card()->sendButton()->isEnabled());
    EXPECT_FALSE(card()->errorBanner()->isVisible());
    ASSERT_TRUE(waitFor([this] { return !card()->isSending(); }));
    ASSERT_EQ(requestsTo(QStringLiteral("feedback")), 1);
    // The whole body is compared, so an extra or renamed key fails too. The label "Bug" goes out
    // as the key "bug".
    const Json body = server.requestsTo(QStringLiteral("feedback")).first().json();
    EXPECT_EQ(body, (Json{{"category", "bug"}, {"message", "1234567890"}, {"page_url", ""}}));
    EXPECT_TRUE(card()->successBanner()->isVisible());
    EXPECT_EQ(card()->successBanner()->text(), HelpScreen::kSent);
    EXPECT_FALSE(card()->errorBanner()->isVisible());
    EXPECT_EQ(message()->toPlainText(), QString());
    EXPECT_EQ(card()->counter()->text(), QStringLiteral("0/4000")) << "the emptied field counts nothing";
    // A success empties the message alone; the type and the page stay as the user set them.
    EXPECT_EQ(card()->type(), QStringLiteral("bug"));
    EXPECT_EQ(card()->pagePath(), QStringLiteral("   "));
    EXPECT_EQ(card()->sendButton()->text(), QStringLiteral("Send feedback"));
}

// The error must be readable where it is shown: its text against its tinted fill laid over
// the card, in both themes.
TEST_F(HelpPage, TheErrorBannerReadsOnBothThemes)
{
    open();
    write(QStringLiteral("short"));
    send();
    ASSERT_TRUE(errorShown(QStringLiteral("Write at least 10 characters.")));
    // The relative luminance of WCAG: each sRGB channel is made linear, then weighted, green the
    // most. The weights add up to 1, so white gives 1 and black 0.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](qreal v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        setTheme(mode);
        Banner* banner = card()->errorBanner();
        const QColor fill = banner->fillColor();
        // From here to the end of the loop body this colour hides the card() helper, so the banner
        // has to be fetched before it.
        const QColor card = tokensFor(banner).card;
        // A translucent fill shows the card through it, so the seen colour is the fill times a
        // plus the card times 1 - a. With a = 0.1, a channel of 1.0 over 0.2 gives 0.1 + 0.18 =
        // 0.28.
        const qreal a = fill.alphaF();
        const QColor shown = QColor::fromRgbF(fill.redF() * a + card.redF() * (1 - a),
                                              fill.greenF() * a + card.greenF() * (1 - a),
                                              fill.blueF() * a + card.blueF() * (1 - a));
        // The lighter of the two goes on top of the ratio, so it is at least 1 whether the text is
        // lighter or darker than the fill. 4.5 is the WCAG AA minimum for normal text.
        const qreal lighter = std::max(luminance(shown), luminance(banner->textColor()));
        const qreal darker = std::min(luminance(shown), luminance(banner->textColor()));
        EXPECT_GE((lighter + 0.05) / (darker + 0.05), 4.5) << (mode == ThemeMode::light ? "light" : "dark");
    }
}

TEST_F(HelpPage, FailuresShowTheirTextAndKeepTheMessage)
{
    open();
    const struct
    {
        const char* name;
        ScriptedReply reply;
        QString text; // empty: whatever the client says, as long as it says something
    } cases[] = {
        {"server error text", ScriptedReply::json(500, Json{{"error", "Feedback is closed."}}),
         QStringLiteral("Feedback is closed.")},
        // The server bounds how much feedback one address sends an hour.
        {"too many sends",
         ScriptedReply::json(
             429,
             Json{{"ok", false}, {"error", "Too many requests from this address. Try again in 12 minutes."}}),
         QStringLiteral("Too many requests from this address. Try again in 12 minutes.")},
        {"not JSON", ScriptedReply::text(200, "text/html", "<html>oops</html>"), QString()},
        {"500 without a text", ScriptedReply::text(500, "text/plain", ""), QString()},
    };
    // The cases share one open page, so each send also proves that the form works again after the
    // failure before it.
    for (const auto& c : cases) {
        server.scriptOnce(QStringLiteral("feedback"), c.reply);
        write(QStringLiteral("The map does not load."));
        send();
        ASSERT_TRUE(waitFor([this] { return !card()->isSending(); })) << c.name;
        EXPECT_TRUE(card()->errorBanner()->isVisible()) << c.name;
        // A status of 200 does not make a success by itself: the HTML body has to end in a banner
        // with some text as well.
        EXPECT_FALSE(card()->errorBanner()->text().isEmpty()) << c.name;
        if (!c.text.isEmpty()) {
            EXPECT_EQ(card()->errorBanner()->text(), c.text) << c.name;
        }
        // The text must survive a failure, so that the user can send it again without writing it
        // anew.
        EXPECT_EQ(message()->toPlainText(), QStringLiteral("The map does not load.")) << c.name;
        EXPECT_FALSE(card()->successBanner()->isVisible()) << c.name;
    }
}

TEST_F(HelpPage, ATimeOutEndsTheSendAndALeftPageDropsTheAnswer)
{
    open();
    server.scriptOnce(QStringLiteral("feedback"), ScriptedReply::hang());
    write(QStringLiteral("Nothing answers this one."));
    send();
    // The request has to be out before the clock moves, or the time-out would not be what ends it.
    ASSERT_TRUE(waitFor([this] { return requestsTo(QStringLiteral("feedback")) == 1; }));
    // No answer comes to this request, so the 200 seconds must be longer than the client's
    // time-out.
    advance(std::chrono::seconds(200));
    ASSERT_TRUE(waitFor([this] { return !card()->isSending(); }));
    EXPECT_TRUE(card()->errorBanner()->isVisible());
    EXPECT_EQ(message()->toPlainText(), QStringLiteral("Nothing answers this one."));

    server.scriptOnce(QStringLiteral("feedback"), ScriptedReply::json(200, Json{{"ok", true}}).delayed(300));
    // Nothing new is written: the message kept after the time-out is what goes out the second
    // time.
    send();
    // QPointer turns null when the page is destroyed, which tells the test that the delayed answer
    // will find nobody.
    QPointer<HelpScreen> left(help());
    go(QStringLiteral("/docs"));
    ASSERT_TRUE(waitFor([&] { return left.isNull(); }));
    ASSERT_TRUE(waitFor([this] { return requestsTo(QStringLiteral("feedback")) == 2; }));
    // The wait is longer than the 300 the reply is held back, so the answer comes in while the
    // test still runs.
    QTest::qWait(400); // the real reply arrives and finds no page
    EXPECT_EQ(currentPath(), QStringLiteral("/docs"));
}

TEST_F(HelpPage, TheMessageStopsAt4000Characters)
{
    open();
    write(QString(3999, QLatin1Char('a')));
    EXPECT_EQ(card()->counter()->text(), QStringLiteral("3999/4000"));
    // setPlainText leaves the caret at the start. Without this move the letters would go in front
    // and the cut would fall there.
    message()->moveCursor(QTextCursor::End);
    // "b" takes the last free place, 3999 + 1 = 4000. "c" makes 4001 and is cut again from before
    // the caret, which ends at 4000.
    QTest::keyClicks(message(), QStringLiteral("bc"));
    EXPECT_EQ(message()->toPlainText(), QString(3999, QLatin1Char('a')) + QLatin1Char('b'));
    EXPECT_EQ(card()->counter()->text(), QStringLiteral("4000/4000"));
    EXPECT_EQ(message()->textCursor().position(), 4000);

    message()->clear();
    // One insertion of 4001 acts like a paste: it is shortened to the limit, not refused as a
    // whole.
    message()->insertPlainText(QString(4001, QLatin1Char('p')));
    EXPECT_EQ(message()->toPlainText(), QString(4000, QLatin1Char('p')));
}

TEST_F(HelpPage, FifteenEntriesFeedbackFirstAndStackedBelow960)
{
    open(959);
    DocsGuideView* guide = help()->guide();
    const QList<TocLink*> links = guide->tocLinks();
    // One link for the feedback card and one for each of the 14 sections.
    ASSERT_EQ(links.size(), 15);
    EXPECT_EQ(links.first()->objectName(), QStringLiteral("docsToc_feedback"));
    EXPECT_TRUE(links.first()->isSelected());
    EXPECT_FALSE(guide->isSideBySide());
    // The two cards may have different parents, so both are mapped to the guide before their edges
    // are compared.
    auto rectOf = [guide](QWidget* w) { return QRect(w->mapTo(guide, QPoint(0, 0)), w->size()); };
    EXPECT_LT(rectOf(guide->tocCard()).bottom(), rectOf(card()).top());
    resizeWindow(1440, 900);
    EXPECT_TRUE(guide->isSideBySide());
    ASSERT_TRUE(click(QStringLiteral("docsToc_getting-started")));
    // Gives the scroll time to get under way before its position is read.
    advance(std::chrono::milliseconds(300));
    EXPECT_GT(help()->scrollArea()->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(links.first()->isSelected());
}

// What the guide held when its column first painted, and what moved once painted.
class GuideFirstPaint : public QObject
{
public:
    // The filter sits on the application, so it also sees widgets made later. It must exist before
    // the page opens, and Qt drops it when this object is destroyed.
    GuideFirstPaint() { qApp->installEventFilter(this); }

    bool painted = false;
    int cards = 0;
    QRect feedback;
    int viewportWidth = 0;
    // Whether the feedback form's fields showed in that first paint.
    bool formShown = false;
    // How often a card, or a field of the form, moved or changed size after it first painted.
    int movesAfter = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only widgets that have painted before are counted, so the geometry a card gets before
        // its first paint is free.
        if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && m_painted.contains(watched))
            ++movesAfter;
        if (event->type() != QEvent::Paint)
            return false;
        // This stands before the check for the column's first paint, so cards and fields that
        // paint later join the set too.
        if (qobject_cast<DocsGuideSectionCard*>(watched) || qobject_cast<FeedbackCard*>(watched) ||
            watched->objectName().startsWith(QStringLiteral("feedback")))
            m_painted.insert(watched);
        // Taken once, at the column's first paint. A filter runs before the widget handles the
        // event, so the values are what the column held going into that paint.
        if (painted || watched->objectName() != QStringLiteral("docsGuideContent"))
            return false;
        painted = true;
        auto* column = static_cast<QWidget*>(watched);
        cards = int(column->findChildren<DocsGuideSectionCard*>(Qt::FindDirectChildrenOnly).size());
        if (auto* card = column->findChild<FeedbackCard*>()) {
            feedback = card->geometry();
            formShown = card->messageField()->isVisible();
        }
        // Climbs to the nearest scroll area. Its viewport would get narrower if a scroll bar came
        // later; the width stays 0 if no parent is a scroll area.
        for (QWidget* up = column; up != nullptr && viewportWidth == 0; up = up->parentWidget()) {
            if (auto* scroll = qobject_cast<QScrollArea*>(up))
                viewportWidth = scroll->viewport()->width();
        }
        // False lets the event go on to its widget; the filter only watches.
        return false;
    }

private:
    QSet<QObject*> m_painted;
};

TEST_F(HelpPage, TheGuidesCardsBelowTheFirstComeAfterItsFirstPaintInTabOrder)
{
    startSignedIn();
    resizeWindow(1440, 900);
    // Made before the page opens, or the first paint would be missed. open() is not used because
    // it returns only when the guide is complete.
    GuideFirstPaint first;
    go(QStringLiteral("/help"));
    ASSERT_NE(help(), nullptr);
    DocsGuideView* guide = help()->guide();
    ASSERT_TRUE(waitFor([guide] { return guide->complete(); }));
    ASSERT_TRUE(first.painted);
    // The first screen shows the feedback card, its form a turn later in the room it held;
    // the sections came after, below it, without moving it or narrowing what was shown.
    EXPECT_EQ(first.cards, 0);
    EXPECT_FALSE(first.formShown);
    EXPECT_TRUE(card()->messageField()->isVisible());
    QWidget* column = guide->findChild<QWidget*>(QStringLiteral("docsGuideContent"));
    const QList<DocsGuideSectionCard*> cards =
        column->findChildren<DocsGuideSectionCard*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(cards.size(), 14);
    EXPECT_EQ(card()->geometry(), first.feedback);
    // Not even for a moment: the form and each card came in room kept for them, and nothing
    // painted moved when the next came.
    EXPECT_EQ(first.movesAfter, 0);
    // A scroll bar that appeared only with the later cards would have taken some of this width and
    // laid the text out anew.
    EXPECT_EQ(help()->scrollArea()->viewport()->width(), first.viewportWidth);
    // Tab goes from the feedback card through the sections top to bottom.
    QList<QWidget*> order;
    // Follows the focus chain until it leaves the guide. Each stop climbs to the column's direct
    // child that holds it; a stop outside the column ends with null and is skipped. Stops in a row
    // inside one card count once, so a card with three buttons gives one entry, but a card that
    // Tab comes back to later gives a second and fails the comparison.
    for (QWidget* next = guide->nextInFocusChain(); guide->isAncestorOf(next);
         next = next->nextInFocusChain()) {
        QWidget* holder = next;
        while (holder && holder->parentWidget() != column)
            holder = holder->parentWidget();
        if ((next->focusPolicy() & Qt::TabFocus) && holder && (order.isEmpty() || order.back() != holder))
            order << holder;
    }
    QList<QWidget*> expected{card()};
    // A section without a button is not expected to be a stop for Tab.
    for (QWidget* section : cards) {
        if (section->findChild<QPushButton*>() != nullptr)
            expected << section;
    }
    // The order of findChildren need not be the order on screen, so the sections are sorted by
    // their top edge. The sort starts after the feedback card, which must stay first.
    std::sort(expected.begin() + 1, expected.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    EXPECT_EQ(order, expected);
}

// What is written in the form while the guide's cards still come stays, in the same field,
// and the form answers as soon as it shows.
TEST_F(HelpPage, TextWrittenWhileTheGuideComesIsKept)
{
    startSignedIn();
    resizeWindow(1440, 900);
    go(QStringLiteral("/help"));
    ASSERT_NE(help(), nullptr);
    // Has to stop in the gap between the form showing and the last section arriving; the next
    // check fails if the guide is already complete.
    ASSERT_TRUE(waitUntil([this] { return card()->messageField()->isVisible(); }));
    ASSERT_FALSE(help()->guide()->complete());
    // Turns null if the field is destroyed, while the later comparison with message() finds a
    // second field put in its place.
    QPointer<QPlainTextEdit> field = message();
    field->insertPlainText(QStringLiteral("The map does not load."));
    EXPECT_EQ(card()->counter()->text(), QStringLiteral("22/4000"));
    ASSERT_TRUE(waitFor([this] { return help()->guide()->complete(); }));
    ASSERT_FALSE(field.isNull());
    EXPECT_EQ(field, message());
    EXPECT_EQ(field->toPlainText(), QStringLiteral("The map does not load."));
    EXPECT_EQ(card()->counter()->text(), QStringLiteral("22/4000"));
}

} // namespace
} // namespace rurevuru
