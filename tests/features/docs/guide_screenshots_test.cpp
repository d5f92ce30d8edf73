/*
 * Brings the docs, pledge, terms, privacy and help pages to the states worth showing and saves
 * pictures of them. Each test moves a page to a state and hands a name to grabAll, which does the
 * resizing, theming and saving. Only a few checks on the help page can fail a test here by their
 * own assertion.
 */
#include "features/help/feedback_card.h"
#include "features/help/help_screen.h"
#include "features/screen_rig.h"
#include "theme/theme_controller.h"
#include "widgets/app_text_field.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace rurevuru {
namespace {

using test::ScriptedReply;

// Pictures of the guide, help and reading pages, light and dark, wide and narrow.
class GuidePictures : public test::ScreenRig
{
protected:
    // Saves four pictures per call: guide_terms gives guide_terms_1440_light,
    // guide_terms_1440_dark, guide_terms_800_light and guide_terms_800_dark. The window is left
    // 800 wide and dark afterwards.
    void grabAll(const QString& name, const std::function<void()>& arrange = {})
    {
        for (const int width : {1440, 800}) {
            resizeWindow(width, 900);
            for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
                setTheme(mode);
                // Runs again for each picture, after the resize and the theme change, so that a
                // scroll position they moved is put back before the grab.
                if (arrange)
                    arrange();
                settle();
                grab(name + QLatin1Char('_') + QString::number(width) +
                     (mode == ThemeMode::light ? QStringLiteral("_light") : QStringLiteral("_dark")));
            }
        }
    }
};

TEST_F(GuidePictures, SignedOutGallery)
{
    start(1440, 900, QStringLiteral("/docs"));
    grabAll(QStringLiteral("guide_docs_signed_out"));
    go(QStringLiteral("/pledge"));
    grabAll(QStringLiteral("guide_pledge"));
    go(QStringLiteral("/terms"));
    grabAll(QStringLiteral("guide_terms"));
}

TEST_F(GuidePictures, SignedInGallery)
{
    startSignedIn();
    go(QStringLiteral("/docs"));
    grabAll(QStringLiteral("guide_docs_signed_in"));
    go(QStringLiteral("/privacy"));
    grabAll(QStringLiteral("guide_privacy_signed_in"));

    go(QStringLiteral("/help"));
    auto* help = page<HelpScreen>();
    ASSERT_NE(help, nullptr);
    help->feedbackCard()->messageField()->plainTextEdit()->setPlainText(QStringLiteral("short"));
    QTest::mouseClick(help->feedbackCard()->sendButton(), Qt::LeftButton);
    auto top = [help] { help->scrollArea()->verticalScrollBar()->setValue(0); };
    grabAll(QStringLiteral("guide_help_error"), top);

    // Scripted before the click, so that the request finds the hanging reply and the card is still
    // sending through all four grabs.
    server.script(QStringLiteral("feedback"), ScriptedReply::hang());
    help->feedbackCard()->messageField()->plainTextEdit()->setPlainText(
        QStringLiteral("The map on the campaign hub does not load after I rename it."));
    QTest::mouseClick(help->feedbackCard()->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(help->feedbackCard()->isSending());
    settle();
    grabAll(QStringLiteral("guide_help_sending"), top);
}

} // namespace
} // namespace rurevuru
