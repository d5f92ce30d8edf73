#include "overlay_test_support.h"

#include "support/ui/paint_count.h"

#include "theme/text_label.h"
#include "widgets/app_confirm.h"
#include "widgets/app_dialog.h"
#include "widgets/app_popup_menu.h"
#include "widgets/snack_bar.h"

#include <QBackingStore>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <optional>

namespace rurevuru {
namespace {

using test::OverlayWindowTest;

QPushButton* buttonIn(QWidget* panel, const QString& text)
{
    for (QPushButton* button : panel->findChildren<QPushButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

TEST(AppDialogSizing, WidthAndHeightLimitsFollowTheWindow)
{
    struct Case
    {
        QSize window;
        qreal width;
        std::optional<qreal> height;
        int expectedWidth;
        int expectedMaxHeight;
    };
    const Case cases[] = {
        {{500, 800}, 512, std::nullopt, 468, 640},   // 500 - 32
        {{1440, 1000}, 512, std::nullopt, 512, 640}, // 0.9 x 1000 capped at 640
        {{1440, 600}, 512, std::nullopt, 512, 540},  // 0.9 x 600
        {{1440, 900}, 1100, 0.92 * 900, 1100, 828},  {{20, 20}, 512, std::nullopt, 0, 0},
    };
    for (const Case& c : cases) {
        const AppDialog::Size size = AppDialog::sizeFor(c.window, c.width, c.height);
        EXPECT_EQ(size.width, c.expectedWidth) << c.window.width() << "x" << c.window.height();
        EXPECT_EQ(size.maxHeight, c.expectedMaxHeight) << c.window.width() << "x" << c.window.height();
    }
}

TEST(AppDialogSizing, AWindowMarginAndAShareOfTheHeightReplaceTheStandardLimits)
{
    struct Case
    {
        QSize window;
        int expectedWidth;
        int expectedMaxHeight;
    };
    const Case cases[] = {
        {{1440, 900}, 672, 810}, // 90 % with no 640 cap
        {{600, 640}, 552, 576},  // 600 - 2 x 24 across
        {{800, 100}, 672, 52},   // 24 kept above and below
        {{40, 40}, 0, 0},
    };
    for (const Case& c : cases) {
        const AppDialog::Size size = AppDialog::sizeFor(c.window, 672, std::nullopt, 24, 0.9);
        EXPECT_EQ(size.width, c.expectedWidth) << c.window.width() << "x" << c.window.height();
        EXPECT_EQ(size.maxHeight, c.expectedMaxHeight) << c.window.width() << "x" << c.window.height();
    }
}

class AppDialogTest : public OverlayWindowTest
{
};

TEST_F(AppDialogTest, BandedDialogKeepsHeaderAndFooterInViewAndScrollsOnlyTheBody)
{
    makeWindow(1000, 700);
    showWindow();
    auto* tall = new QWidget;
    tall->setMinimumHeight(3000);
    auto* star = new QPushButton(QStringLiteral("Star"));
    auto* done = new QPushButton(QStringLiteral("Done"));
    AppDialog::Options options;
    options.description = QStringLiteral("Spells");
    options.descriptionGap = 2;
    options.windowMargin = 24;
    options.heightShare = 0.9;
    options.banded = true;
    options.leadingActions = {star};
    options.actions = {done};
    auto* dialog = new AppDialog(QStringLiteral("Wish"), tall, 672, true, options);
    dialog->open(window.get());
    settle();
    EXPECT_EQ(dialog->size(), QSize(672, 630));
    // The scrolling body shows the dialog's own surface, like the bands around it.
    EXPECT_FALSE(tall->parentWidget()->autoFillBackground());
    // The title stays at the top, the footer at the bottom: star at the left, actions at the right.
    const QPoint title = dialog->titleLabel()->mapTo(dialog, QPoint(0, 0));
    EXPECT_EQ(title, QPoint(AppDialog::kBandInsetX, AppDialog::kBandInsetY));
    EXPECT_EQ(dialog->descriptionLabel()->mapTo(dialog, QPoint(0, 0)).y(),
              title.y() + dialog->titleLabel()->height() + 2);
    const QRect starRect(star->mapTo(dialog, QPoint(0, 0)), star->size());
    const QRect doneRect(done->mapTo(dialog, QPoint(0, 0)), done->size());
    EXPECT_EQ(starRect.left(), AppDialog::kBandInsetX);
    EXPECT_EQ(doneRect.right() + 1, 672 - AppDialog::kBandInsetX);
    EXPECT_EQ(doneRect.bottom() + 1, 630 - 12);
    EXPECT_EQ(starRect.center().y(), doneRect.center().y());
    // The body starts inset under the header's hairline.
    const int headerBottom = dialog->closeButton()->mapTo(dialog, QPoint(0, 0)).y() +
                             dialog->closeButton()->height() + AppDialog::kBandInsetY;
    EXPECT_GE(tall->mapTo(dialog, QPoint(0, 0)).y(), headerBottom + 1 + AppDialog::kBandInsetY);

    // A short body makes a short dialog.
    dialog->closeDialog();
    settle();
    options.leadingActions = {new QPushButton(QStringLiteral("Star"))};
    options.actions = {new QPushButton(QStringLiteral("Done"))};
    auto* small =
        new AppDialog(QStringLiteral("Short"), new TextLabel(QStringLiteral("A line."), TextRole::BodyMedium),
                      672, true, options);
    small->open(window.get());
    settle();
    EXPECT_LT(small->height(), 220);
}

TEST_F(AppDialogTest, FixedHeightDialogFillsItsHeightAndBodyTakesTheRest)
{
    makeWindow(1000, 600);
    showWindow();
    auto* body = new QWidget;
    AppDialog::Options options;
    options.height = 0.92 * 600;
    auto* dialog = new AppDialog(QStringLiteral("Map"), body, 1100, false, options);
    dialog->open(window.get());
    settle();
    EXPECT_EQ(dialog->size(), QSize(968, 552));
    EXPECT_EQ(dialog->geometry().left(), 16);
    // The body reaches down to the bottom padding: nothing follows it.
    const QRect bodyRect(body->mapTo(dialog, QPoint(0, 0)), body->size());
    EXPECT_EQ(bodyRect.bottom() + 1, 552 - AppDialog::kPadding);
    EXPECT_EQ(bodyRect.left(), AppDialog::kPadding);
}

TEST_F(AppDialogTest, ScrollableDialogFollowsItsContentUpToTheLimit)
{
    makeWindow(900, 600);
    showWindow();
    auto* shortBody = new TextLabel(QStringLiteral("A short body."), TextRole::BodyMedium);
    auto* dialog = new AppDialog(QStringLiteral("New campaign"), shortBody, 512, true);
    dialog->open(window.get());
    settle();
    EXPECT_EQ(dialog->width(), 512);
    EXPECT_LT(dialog->height(), 200);
    EXPECT_EQ(dialog->descriptionLabel(), nullptr);
    ASSERT_NE(dialog->closeButton(), nullptr);
    // Title row, 16, body: the body sits 16 below the close button's row.
    const int bodyTop = shortBody->mapTo(dialog, QPoint(0, 0)).y();
    const int closeBottom =
        dialog->closeButton()->mapTo(dialog, QPoint(0, 0)).y() + dialog->closeButton()->height();
    EXPECT_EQ(bodyTop - closeBottom, 16);
    dialog->closeDialog();
    settle();

    auto* tall = new QWidget;
    tall->setMinimumHeight(2000);
    auto* long_ = new AppDialog(QStringLiteral("Notes"), tall, 512, true);
    long_->open(window.get());
    settle();
    EXPECT_EQ(long_->height(), 540);
}

TEST_F(AppDialogTest, CloseButtonBarrierAndEscapeCloseWithoutResult)
{
    makeWindow();
    auto* field = new QLineEdit;
    layout->addWidget(field);
    showWindow();
    field->setFocus();
    for (int way = 0; way < 3; ++way) {
        auto* dialog = new AppDialog(QStringLiteral("Edit"), new QWidget, 512, true);
        QSignalSpy finished(dialog, &AppDialog::finished);
        OverlayLayer* layer = dialog->open(window.get());
        settle();
        EXPECT_FALSE(field->hasFocus());
        if (way == 0)
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        else if (way == 1)
            QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(4, 4));
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_EQ(finished.count(), 1) << way;
        EXPECT_TRUE(finished.at(0).at(0).toBool());
        settle();
        EXPECT_EQ(layerCount(), 0);
        EXPECT_TRUE(field->hasFocus()) << "focus goes back where it was";
    }
}

TEST_F(AppDialogTest, FocusGoesToWhatOpenedTheDialogWhenTheFocusedWidgetWentAway)
{
    makeWindow();
    auto* page = new QWidget;
    page->setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(page);
    auto* row = new QLineEdit;
    column->addWidget(row);
    layout->addWidget(page);
    showWindow();
    // What had the keyboard is deleted or hidden while the dialog is open (a row rebuilt, a
    // mode left), or nothing had it: the keys then go to the page that opened the dialog.
    enum class Gone { deleted, hidden, nothingFocused };
    for (const Gone gone : {Gone::deleted, Gone::hidden, Gone::nothingFocused}) {
        SCOPED_TRACE(int(gone));
        QLineEdit* field = row;
        if (gone == Gone::nothingFocused) {
            if (QWidget* focused = QApplication::focusWidget())
                focused->clearFocus();
        } else {
            field = new QLineEdit;
            column->addWidget(field);
            settle();
            field->setFocus();
            ASSERT_TRUE(field->hasFocus());
        }
        auto* dialog = new AppDialog(QStringLiteral("Edit"), new QWidget, 512, true);
        dialog->open(page);
        settle();
        if (gone == Gone::deleted)
            delete field;
        else if (gone == Gone::hidden)
            field->hide();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        EXPECT_EQ(layerCount(), 0);
        EXPECT_EQ(QApplication::focusWidget(), page);
    }
}

TEST_F(AppDialogTest, TabStaysInsideTheDialog)
{
    makeWindow();
    auto* pageField = new QLineEdit;
    layout->addWidget(pageField);
    showWindow();
    auto* inner = new QLineEdit;
    auto* dialog = new AppDialog(QStringLiteral("Rename"), inner, 512, true);
    dialog->open(window.get());
    settle();
    inner->setFocus();
    ASSERT_TRUE(inner->hasFocus());
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(dialog->isAncestorOf(focus))
            << i << focus->metaObject()->className() << " " << focus->objectName().toStdString();
    }
    EXPECT_FALSE(pageField->hasFocus());
}

TEST_F(AppDialogTest, TheFocusMovingIntoAndInsideTheDialogRepaintsNothingBeneathTheBarrier)
{
    makeWindow();
    // At the top of the window, clear of the panel in its middle.
    auto* page = new QWidget;
    page->setFixedHeight(40);
    layout->addWidget(page);
    layout->addStretch(1);
    showWindow();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    auto* first = new QPushButton(QStringLiteral("First"));
    auto* second = new QPushButton(QStringLiteral("Second"));
    column->addWidget(first);
    column->addWidget(second);
    auto* dialog = new AppDialog(QStringLiteral("Pick"), body, 512, true);
    OverlayLayer* layer = dialog->open(window.get());
    settle();
    // The window's first press, on the panel's background, which takes no focus: whatever a
    // first press in a window repaints is not counted.
    QTest::mouseClick(body, Qt::LeftButton, {}, QPoint(2, 2));
    settle();
    ASSERT_EQ(QApplication::focusWidget(), layer);
    test::PaintCount beneath(page);
    // The layer holds the focus as it opens; presses and Tab move it into the panel and
    // between its controls, which are drawn again (the panel under them), the page beneath
    // the barrier not.
    const char* const moves[] = {"press second", "tab", "press first", "tab"};
    for (const char* move : moves) {
        SCOPED_TRACE(move);
        QWidget* before = QApplication::focusWidget();
        test::PaintCount panel(dialog);
        QPushButton* pressed = QByteArray(move) == "press second"  ? second
                               : QByteArray(move) == "press first" ? first
                                                                   : nullptr;
        if (pressed != nullptr)
            QTest::mousePress(pressed, Qt::LeftButton);
        else
            QTest::keyClick(before, Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_NE(focus, before);
        EXPECT_TRUE(dialog->isAncestorOf(focus));
        if (pressed != nullptr) {
            EXPECT_EQ(focus, pressed);
        }
        EXPECT_TRUE(test::waitUntil([&] { return panel.paints > 0; }));
        settle();
        EXPECT_EQ(beneath.paints, 0);
        if (pressed != nullptr)
            QTest::mouseRelease(pressed, Qt::LeftButton);
    }
    ASSERT_TRUE(layer->isVisible());
}

// A widget whose look changes with no event of its own: only its update() asks for a paint.
class Swatch : public QWidget
{
public:
    QColor colour = Qt::darkGreen;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour); }
};

TEST_F(AppDialogTest, AClosingOverlayRepaintsWhatItCoveredOnceAndItsDeletionNothing)
{
    // What happens beneath a dialog while it is open.
    enum class Beneath {
        nothing,
        delivery,
        paint,
        closing,
        typed,
        ownCall,
        typedQuietly,
        hiddenChild,
        shownChild
    };
    struct Case
    {
        const char* name;
        bool menu;
        Beneath beneath;
        // Paints of a page widget under the panel and of one clear of it, beneath the barrier,
        // as the layer closes and then goes away.
        int beneathPaints;
        int farPaints;
        // The widget under the panel fills its background, as a page's body or a list does.
        bool opaqueBeneath = false;
    };
    // A menu's barrier darkens nothing: only what its panel and shadow covered is drawn again.
    // A dialog's darkens the whole window: as it closes it puts back the picture of the window
    // it took as it opened, unless something beneath may have changed meanwhile (a delivery to
    // it, a paint of the window that painted nothing of the layer); then the whole window is
    // drawn again once. What asked to be painted in the closing turn is painted over the picture.
    const Case cases[] = {
        {"menu", true, Beneath::nothing, 1, 0},
        {"menu over a widget that fills its background", true, Beneath::nothing, 1, 0, true},
        {"dialog", false, Beneath::nothing, 0, 0},
        {"dialog, a delivery beneath", false, Beneath::delivery, 1, 1},
        {"dialog, a paint beneath", false, Beneath::paint, 1, 1},
        {"dialog, a change beneath as it closes", false, Beneath::closing, 0, 1},
        // A key typed into the dialog changes a widget beneath in the dialog's own code, with
        // no event beneath to tell: a layer that answered input and stayed open is drawn anew.
        {"dialog, typed into, then closed", false, Beneath::typed, 1, 1},
        // As does a call queued inside the dialog (its own timer, a result it waited for).
        {"dialog, a call of its own changes beneath", false, Beneath::ownCall, 1, 1},
        // A dialog that changes nothing beneath while open (a prompt answered as it closes)
        // puts the picture back however much was typed into it.
        {"quiet dialog, typed into, then closed", false, Beneath::typedQuietly, 0, 0},
        // A widget made beneath out of sight changes nothing that shows; one that shows does.
        {"dialog, a hidden widget joins beneath", false, Beneath::hiddenChild, 0, 0},
        {"dialog, a widget joins beneath and shows", false, Beneath::shownChild, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeWindow();
        auto* anchor = new QPushButton(QStringLiteral("More"));
        auto* beneath = new QWidget;
        beneath->setFixedHeight(200);
        beneath->setAutoFillBackground(c.opaqueBeneath);
        auto* far = new Swatch;
        far->setFixedHeight(40);
        layout->addWidget(anchor, 0, Qt::AlignLeft);
        layout->addWidget(beneath);
        layout->addStretch(1);
        layout->addWidget(far);
        showWindow();
        QLineEdit* field = nullptr;
        if (c.menu) {
            AppMenuEntry entry;
            entry.label = QStringLiteral("Rename");
            AppPopupMenu::open(
                anchor, {entry}, {}, [](int) {}, [] {});
        } else {
            field = new QLineEdit;
            if (c.beneath == Beneath::typed) {
                QObject::connect(field, &QLineEdit::textEdited, far, [far] {
                    far->colour = Qt::darkCyan;
                    far->update();
                });
            }
            AppDialog::Options options;
            options.quietBeneath = c.beneath == Beneath::typedQuietly;
            (new AppDialog(QStringLiteral("Rename"), field, 400, false, options))->open(window.get());
        }
        settle();
        OverlayLayer* layer = topLayer();
        ASSERT_NE(layer, nullptr);
        ASSERT_TRUE(
            layer->panelRect().intersects(QRect(beneath->mapTo(window.get(), QPoint()), beneath->size())));
        EXPECT_EQ(layer->hasBackdrop(), !c.menu);
        const auto recolour = [far] {
            far->colour = Qt::darkMagenta;
            far->update();
        };
        switch (c.beneath) {
        case Beneath::nothing:
        case Beneath::closing:
            break;
        case Beneath::delivery:
            QTimer::singleShot(0, far, recolour);
            settle();
            break;
        case Beneath::paint:
            recolour();
            settle();
            break;
        case Beneath::typed:
        case Beneath::typedQuietly:
            QTest::keyClick(field, Qt::Key_A);
            settle();
            break;
        case Beneath::hiddenChild:
        case Beneath::shownChild: {
            // In a turn of a timer of no object's, as the pages made ahead in idle time are.
            QTimer timer;
            timer.setSingleShot(true);
            QObject::connect(&timer, &QTimer::timeout, [far, shown = c.beneath == Beneath::shownChild] {
                auto* joining = new QWidget(far);
                joining->setGeometry(0, 0, 10, 10);
                if (shown)
                    joining->show();
            });
            timer.start(0);
            settle();
            break;
        }
        case Beneath::ownCall:
            // The dialog paints in the same window paint, so the paint alone tells nothing.
            QTimer::singleShot(0, field, [&recolour, field] {
                recolour();
                field->update();
            });
            settle();
            break;
        }
        const QPointer<OverlayLayer> going(layer);
        test::PaintCount beneathPaints(beneath);
        test::PaintCount farPaints(far);
        if (c.beneath == Beneath::closing)
            recolour();
        layer->dismiss();
        EXPECT_TRUE(test::waitUntil([&] {
            return going.isNull() && beneathPaints.paints >= c.beneathPaints &&
                   farPaints.paints >= c.farPaints;
        }));
        settle();
        EXPECT_EQ(beneathPaints.paints, c.beneathPaints);
        EXPECT_EQ(farPaints.paints, c.farPaints);
        const auto* shown = dynamic_cast<const QImage*>(window->backingStore()->paintDevice());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->convertToFormat(QImage::Format_RGB32),
                  window->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
}

TEST_F(AppDialogTest, APressOnTheDialogsOwnButtonThatClosesItPutsThePictureBack)
{
    // A press paints the pressed button at once, inside the press's delivery, with whatever else
    // of the dialog waited to be painted (the look the pointer's arrival gave the button): the
    // window's paint already on its way then finds nothing left to paint. That is no change
    // beneath, and the closing that follows puts the picture back. A widget beneath that asks to
    // be painted in the press, after that paint, still has the window painted anew.
    enum class Beneath { nothing, asPressed };
    struct Case
    {
        const char* name;
        Beneath beneath;
        int farPaints;
    };
    const Case cases[] = {
        {"nothing changes beneath", Beneath::nothing, 0},
        {"a widget beneath asks to be painted as the button is pressed", Beneath::asPressed, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeWindow();
        auto* far = new Swatch;
        far->setFixedHeight(40);
        layout->addStretch(1);
        layout->addWidget(far);
        showWindow();
        std::optional<bool> answer;
        OverlayLayer* layer =
            showAppConfirm(window.get(), QStringLiteral("Leave the table?"), [&](bool ok) { answer = ok; });
        settle();
        ASSERT_TRUE(layer->backdropIsCurrent());
        QPushButton* button = buttonIn(layer->panel(), QStringLiteral("Continue"));
        ASSERT_NE(button, nullptr);
        if (c.beneath == Beneath::asPressed) {
            QObject::connect(button, &QPushButton::pressed, far, [far] {
                far->colour = Qt::darkMagenta;
                far->update();
            });
        }
        const QPointer<OverlayLayer> going(layer);
        test::PaintCount farPaints(far);
        // The pointer's arrival and the press in one turn, as a quick click comes.
        button->update();
        QTest::mousePress(button, Qt::LeftButton);
        settle();
        EXPECT_EQ(farPaints.paints, 0);
        QTest::mouseRelease(button, Qt::LeftButton);
        EXPECT_TRUE(test::waitUntil([&] { return going.isNull(); }));
        settle();
        EXPECT_EQ(answer, std::optional<bool>(true));
        EXPECT_EQ(farPaints.paints, c.farPaints);
        const auto* shown = dynamic_cast<const QImage*>(window->backingStore()->paintDevice());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->convertToFormat(QImage::Format_RGB32),
                  window->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
}

class AppConfirmTest : public OverlayWindowTest
{
protected:
    std::optional<bool> ask()
    {
        result.reset();
        calls = 0;
        showAppConfirm(window.get(), QStringLiteral("Delete this map and its labels?"), [this](bool ok) {
            result = ok;
            ++calls;
        });
        settle();
        return result;
    }

    std::optional<bool> result;
    int calls = 0;
};

TEST_F(AppConfirmTest, OnlyContinueConfirms)
{
    makeWindow();
    showWindow();
    enum Way { Continue, Cancel, Escape, Barrier };
    for (Way way : {Continue, Cancel, Escape, Barrier}) {
        ask();
        OverlayLayer* layer = topLayer();
        ASSERT_NE(layer, nullptr);
        EXPECT_FALSE(result.has_value()) << "nothing is answered while the question is open";
        switch (way) {
        case Continue:
            QTest::mouseClick(buttonIn(layer->panel(), QStringLiteral("Continue")), Qt::LeftButton);
            break;
        case Cancel:
            QTest::mouseClick(buttonIn(layer->panel(), QStringLiteral("Cancel")), Qt::LeftButton);
            break;
        case Escape:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            break;
        case Barrier:
            QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(10, layer->height() - 10));
            break;
        }
        settle();
        EXPECT_EQ(calls, 1) << way;
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, way == Continue) << way;
        EXPECT_EQ(layerCount(), 0);
    }
}

TEST_F(AppConfirmTest, ClickInsideThePanelKeepsItOpen)
{
    makeWindow();
    showWindow();
    ask();
    OverlayLayer* layer = topLayer();
    ASSERT_NE(layer, nullptr);
    const QRect panel = layer->panelRect();
    QTest::mouseClick(layer, Qt::LeftButton, {}, panel.topLeft() + QPoint(5, panel.height() / 2));
    settle();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(layerCount(), 1);
    // A press on the panel that ends on the barrier is not a click on the barrier.
    QTest::mousePress(layer, Qt::LeftButton, {}, panel.center());
    QTest::mouseRelease(layer, Qt::LeftButton, {}, QPoint(3, 3));
    settle();
    EXPECT_EQ(layerCount(), 1);
}

TEST_F(AppConfirmTest, NoAnswerReachesAContextThatIsGone)
{
    makeWindow();
    auto* page = new QWidget;
    layout->addWidget(page);
    showWindow();
    bool called = false;
    showAppConfirm(page, QStringLiteral("Reset sheet layout to the default order?"),
                   [&](bool) { called = true; });
    settle();
    OverlayLayer* layer = topLayer();
    ASSERT_NE(layer, nullptr);
    delete page;
    QTest::mouseClick(buttonIn(layer->panel(), QStringLiteral("Continue")), Qt::LeftButton);
    settle();
    EXPECT_FALSE(called);
}

TEST_F(AppConfirmTest, AQuestionNamesItsButtonAndTellsCancelFromDismissal)
{
    makeWindow();
    showWindow();
    enum Way { Confirm, Cancel, Escape, Barrier };
    const std::pair<Way, std::optional<bool>> cases[] = {
        {Confirm, true}, {Cancel, false}, {Escape, std::nullopt}, {Barrier, std::nullopt}};
    for (const auto& [way, expected] : cases) {
        std::optional<bool> answer = false;
        int heard = 0;
        AppQuestion question;
        question.title = QStringLiteral("Remove contact?");
        question.body = new QLabel(QStringLiteral("Remove kai from your contacts?"));
        question.confirmLabel = QStringLiteral("Remove");
        showAppQuestion(window.get(), question, [&](std::optional<bool> result) {
            answer = result;
            ++heard;
        });
        settle();
        OverlayLayer* layer = topLayer();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(buttonIn(layer->panel(), QStringLiteral("Continue")), nullptr);
        switch (way) {
        case Confirm:
            QTest::mouseClick(buttonIn(layer->panel(), QStringLiteral("Remove")), Qt::LeftButton);
            break;
        case Cancel:
            QTest::mouseClick(buttonIn(layer->panel(), QStringLiteral("Cancel")), Qt::LeftButton);
            break;
        case Escape:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            break;
        case Barrier:
            QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(3, 3));
            break;
        }
        settle();
        EXPECT_EQ(topLayer(), nullptr);
        EXPECT_EQ(heard, 1);
        EXPECT_EQ(answer, expected) << int(way);
    }
}

TEST_F(AppConfirmTest, PanelStaysInsideANarrowWindow)
{
    makeWindow(300, 500);
    showWindow();
    ask();
    OverlayLayer* layer = topLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->panelRect().width(), 252); // 300 less 24 on each side
    EXPECT_GE(layer->panelRect().left(), 24);
}

TEST_F(AppConfirmTest, OverlaysCloseWithThePageThatOpenedThem)
{
    makeWindow();
    auto* page = new QWidget;
    auto* anchor = new QPushButton(QStringLiteral("More"), page);
    layout->addWidget(page);
    showWindow();
    int answers = 0;
    auto* dialog = new AppDialog(QStringLiteral("Rename"), new QLineEdit, 400, false);
    dialog->open(page);
    QObject::connect(dialog, &AppDialog::finished, page, [&](bool) { ++answers; });
    showAppConfirm(page, QStringLiteral("Delete this character?"), [&](bool) { ++answers; });
    AppPopupMenu::open(
        anchor, {[] {
            AppMenuEntry entry;
            entry.label = QStringLiteral("Rename");
            return entry;
        }()},
        {}, [&](int) { ++answers; }, [&] { ++answers; });
    showSnackBar(page, QStringLiteral("Saved"));
    settle();
    ASSERT_EQ(layerCount(), 4);

    delete page;
    settle();
    // Only the snack bar, which belongs to the window, is left; nothing answered.
    ASSERT_EQ(layerCount(), 1);
    EXPECT_EQ(topLayer(), currentSnackBar(window.get()));
    EXPECT_EQ(answers, 0);
}

TEST_F(AppDialogTest, DialogsShowTheWindowBeneathAsItPaintsItself)
{
    // A dialog, and a confirmation over it, draw what lies beneath them from pictures taken as
    // they open: the window must look the same as when every widget beneath paints under the
    // barriers, and show what changed beneath once they closed.
    const auto shown = [this] {
        settle();
        const auto* image = dynamic_cast<const QImage*>(window->backingStore()->paintDevice());
        return image != nullptr ? image->convertToFormat(QImage::Format_RGB32) : QImage();
    };
    std::vector<QImage> withPictures;
    for (const bool pictures : {true, false}) {
        SCOPED_TRACE(testing::Message() << "pictures " << pictures);
        makeWindow();
        auto* field = new QLineEdit(QStringLiteral("Beneath"));
        auto* label = new QLabel(QStringLiteral("Before"));
        layout->addWidget(field);
        layout->addWidget(label);
        layout->addStretch();
        showWindow();
        field->setFocus(Qt::TabFocusReason);
        settle();
        const auto opened = [&](OverlayLayer* layer) {
            EXPECT_TRUE(layer->hasBackdrop());
            if (!pictures)
                layer->dropBackdrop();
        };
        std::vector<QImage> images;
        OverlayLayer* first = showAppConfirm(field, QStringLiteral("Leave the table?"), [](bool) {});
        opened(first);
        images.push_back(shown());
        OverlayLayer* second = showAppConfirm(first->panel(), QStringLiteral("Really?"), [](bool) {});
        opened(second);
        images.push_back(shown());
        second->dismiss();
        images.push_back(shown());
        label->setText(QStringLiteral("After"));
        first->dismiss();
        EXPECT_EQ(QApplication::focusWidget(), field);
        images.push_back(shown());
        EXPECT_EQ(images.back(), window->grab().toImage().convertToFormat(QImage::Format_RGB32));
        if (pictures) {
            withPictures = images;
            // A snack bar shown under an open dialog is not hidden by its picture.
            OverlayLayer* dialog = showAppConfirm(field, QStringLiteral("Leave the table?"), [](bool) {});
            EXPECT_TRUE(dialog->hasBackdrop());
            showSnackBar(field, QStringLiteral("Saved"));
            EXPECT_FALSE(dialog->hasBackdrop());
            dialog->dismiss();
            settle();
        } else {
            ASSERT_EQ(images.size(), withPictures.size());
            for (std::size_t i = 0; i + 1 < images.size(); ++i)
                EXPECT_EQ(images[i], withPictures[i]) << "step " << i;
        }
    }
}

} // namespace
} // namespace rurevuru
