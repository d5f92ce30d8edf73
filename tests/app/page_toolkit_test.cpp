/*
 * Exercises the parts that pages are built from: runGuarded and runWrite, AsyncStateView,
 * RoutePage's render scheduling and AppDialogResult. The tests put real widgets in a shown window,
 * change a value, a state or the database, then call settle() to let deferred work run before they
 * look at the outcome. Checks made before settle() pin down what must happen at once.
 * ThreeValuePage records each render, so the scheduling tests compare whole histories and not just
 * the last picture.
 */
#include "app_test_support.h"

#include "data/store/app_database.h"
#include "data/store/sqlite_statement.h"
#include "state/async_state.h"
#include "state/value.h"
#include "theme/text_label.h"
#include "ui/async_state_view.h"
#include "ui/route_page.h"
#include "ui/run_guarded.h"
#include "ui/write_failure.h"
#include "widgets/app_dialog.h"
#include "widgets/app_dialog_result.h"
#include "widgets/app_spinner.h"
#include "widgets/overlay_host.h"
#include "widgets/snack_bar.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace rurevuru {
namespace {

const Provider<Value<int>> firstProvider("toolkitFirstProvider",
                                         [](StateContainer&) { return std::make_unique<Value<int>>(0); });
const Provider<Value<int>> secondProvider("toolkitSecondProvider",
                                          [](StateContainer&) { return std::make_unique<Value<int>>(0); });
const Provider<Value<int>> thirdProvider("toolkitThirdProvider",
                                         [](StateContainer&) { return std::make_unique<Value<int>>(0); });

// A widget that counts how often a layout measures it.
class MeasuredWidget : public QWidget
{
public:
    QSize sizeHint() const override
    {
        ++measured;
        return {40, 20};
    }
    // Mutable because sizeHint() is const; still 0 means that no layout has asked for the size
    // yet.
    mutable int measured = 0;
};

// A page drawn from three values, recording what each render saw.
class ThreeValuePage : public RoutePage
{
public:
    // whenShown picks the first render: at once from the constructor, or held back until the page
    // shows. Either way m_body and the three watches come first, because render() reads m_body and
    // a later delivery must find its watcher.
    explicit ThreeValuePage(StateContainer& container, bool whenShown = false, QWidget* parent = nullptr)
        : RoutePage(container, PageRoute{}, parent)
    {
        auto* layout = new QVBoxLayout(this);
        m_body = new MeasuredWidget;
        layout->addWidget(m_body);
        // A delivery only asks for a render, it does not draw. That is what lets four set() calls
        // in one turn end in a single entry in renders.
        for (const Provider<Value<int>>* provider : {&firstProvider, &secondProvider, &thirdProvider})
            container.watch(*provider, this, [this] { requestRender(); });
        if (whenShown)
            renderWhenShown();
        else
            renderNow();
    }

    QList<QList<int>> renders;
    int beneathTurns = 0;

protected:
    void render() override
    {
        // The values are read when the render runs, not when they were delivered, so a value set
        // to 1 and then to 4 in the same turn appears just as 4.
        renders << QList<int>{container().read(firstProvider).get(), container().read(secondProvider).get(),
                              container().read(thirdProvider).get()};
        measuredBeforeRender << m_body->measured;
    }
    void renderBeneath() override { ++beneathTurns; }

public:
    QList<int> measuredBeforeRender;

private:
    MeasuredWidget* m_body;
};

class PageToolkitTest : public test::AppFixture
{
protected:
    // The base set-up runs first and the base tear-down last, with page released in between: the
    // pages placed in it work on the fixture's container, so they must not outlast it.
    void SetUp() override
    {
        test::AppFixture::SetUp();
        page = std::make_unique<QWidget>();
        page->resize(600, 400);
        new QVBoxLayout(page.get());
        page->show();
    }

    void TearDown() override
    {
        page.reset();
        test::AppFixture::TearDown();
    }

    // Joins the text of every TextLabel in the snack bar's panel with spaces. No snack bar gives
    // an empty string, so a test asserts the bar itself first.
    QString snackText() const
    {
        OverlayLayer* layer = currentSnackBar(page.get());
        if (layer == nullptr)
            return {};
        QStringList texts;
        for (const TextLabel* label : layer->panel()->findChildren<TextLabel*>())
            texts << label->text();
        return texts.join(QLatin1Char(' '));
    }

    std::unique_ptr<QWidget> page;
};

TEST_F(PageToolkitTest, AGuardedWriteThatFailsShowsWhyInASnackBar)
{
    AppDatabase& db = container->read(databaseProvider).get();
    EXPECT_TRUE(runGuarded(page.get(), [&] { db.createCampaign("Rime", ""); }));
    settle();
    EXPECT_EQ(currentSnackBar(page.get()), nullptr);

    // The reference db stays usable as an object, but with the store closed the next
    // createCampaign throws, which gives runGuarded a genuine failure.
    db.close();
    // Shows that the false comes from a throw inside the body and not from a body that was never
    // entered.
    bool ran = false;
    EXPECT_FALSE(runGuarded(page.get(), [&] {
        ran = true;
        db.createCampaign("Ash", "");
    }));
    settle();
    EXPECT_TRUE(ran);
    ASSERT_NE(currentSnackBar(page.get()), nullptr);
    EXPECT_FALSE(snackText().trimmed().isEmpty());

    // The message of a sign-in failure is shown as it is.
    EXPECT_FALSE(runGuarded(page.get(), [] { throw AuthException(QStringLiteral("Session expired.")); }));
    // With no page there is nowhere for a snack bar, yet the exception is still caught and
    // reported as false.
    EXPECT_FALSE(runGuarded(nullptr, [] { throw DatabaseError("no page to show it on"); }));
}

TEST_F(PageToolkitTest, AsyncStateViewShowsSpinnerErrorOrTheSameBody)
{
    auto* field = new QLineEdit;
    auto* view = new AsyncStateView(field);
    page->layout()->addWidget(view);
    settle();
    QList<int> rendered;
    const auto render = [&](int value) { rendered << value; };

    AsyncState<int> state;
    view->show(state, render);
    EXPECT_EQ(view->face(), AsyncStateView::Face::loading);
    EXPECT_TRUE(view->spinner()->isVisible());
    EXPECT_FALSE(field->isVisible());

    state.setData(4);
    view->show(state, render);
    EXPECT_EQ(view->face(), AsyncStateView::Face::body);
    EXPECT_TRUE(field->isVisible());
    field->setFocus();
    field->setText(QStringLiteral("typed"));

    // A reload with the latest data at hand keeps the body and what was typed in it.
    state.setLoading();
    view->show(state, render);
    EXPECT_EQ(view->face(), AsyncStateView::Face::body);
    EXPECT_TRUE(field->hasFocus());
    // The reload called render a second time with the kept 4, hence two entries for one setData.
    EXPECT_EQ(rendered, (QList<int>{4, 4}));

    // An error replaces the body even though 4 was delivered before. The field is kept behind the
    // error face and not rebuilt, so its text survives.
    state.setError(QStringLiteral("The store is closed."));
    view->show(state, render);
    EXPECT_EQ(view->face(), AsyncStateView::Face::error);
    EXPECT_EQ(view->errorLabel()->text(), QStringLiteral("The store is closed."));
    EXPECT_TRUE(view->errorLabel()->isVisible());
    EXPECT_EQ(view->body(), field);
    EXPECT_EQ(field->text(), QStringLiteral("typed"));
}

TEST_F(PageToolkitTest, APageRendersOncePerTurnHoweverManyValuesDeliver)
{
    auto* page = new ThreeValuePage(*container);
    this->page->layout()->addWidget(page);
    settle();
    ASSERT_EQ(page->renders, (QList<QList<int>>{{0, 0, 0}}));

    // The first value is set twice, to 1 and then 4; the single render after the turn sees {4, 2,
    // 3} and the 1 is never drawn.
    container->read(firstProvider).set(1);
    container->read(secondProvider).set(2);
    container->read(thirdProvider).set(3);
    container->read(firstProvider).set(4);
    EXPECT_TRUE(page->renderPending());
    EXPECT_EQ(page->renders.size(), 1) << "nothing renders inside the deliveries";
    settle();
    EXPECT_EQ(page->renders, (QList<QList<int>>{{0, 0, 0}, {4, 2, 3}}));
    EXPECT_FALSE(page->renderPending());

    settle();
    EXPECT_EQ(page->renders.size(), 2) << "a turn without deliveries renders nothing";
}

TEST_F(PageToolkitTest, APageBeneathAnotherRendersNothingUntilShownThenOnce)
{
    auto* stack = new QStackedWidget;
    auto* page = new ThreeValuePage(*container);
    auto* cover = new QWidget;
    stack->addWidget(page);
    stack->addWidget(cover);
    this->page->layout()->addWidget(stack);
    settle();
    const qsizetype before = page->renders.size();

    stack->setCurrentWidget(cover);
    ASSERT_TRUE(page->beneathAnotherPage());
    // Three turns with two deliveries each: the hook runs once per turn, 3 times and not 6, and
    // the last values left are 3 and 30 with the second still 0.
    for (int turn = 1; turn <= 3; ++turn) {
        container->read(firstProvider).set(turn);
        container->read(thirdProvider).set(10 * turn);
        settle();
    }
    EXPECT_EQ(page->renders.size(), before) << "beneath another page nothing renders";
    EXPECT_EQ(page->beneathTurns, 3) << "each turn with deliveries gets the page's beneath hook";

    stack->setCurrentWidget(page);
    // No settle() before this check: the missed render must run inside setCurrentWidget itself.
    ASSERT_EQ(page->renders.size(), before + 1) << "showing catches up at once, before painting";
    EXPECT_EQ(page->renders.last(), (QList<int>{3, 0, 30}));
    settle();
    stack->setCurrentWidget(cover);
    stack->setCurrentWidget(page);
    settle();
    EXPECT_EQ(page->renders.size(), before + 1)
        << "nothing changed beneath, so showing again renders nothing";
}

TEST_F(PageToolkitTest, APageMadeOutOfItsWindowRendersFirstWhenItShows)
{
    auto* stack = new QStackedWidget;
    auto* cover = new QWidget;
    // The first widget added to a QStackedWidget becomes its current one, so the page added later
    // starts out hidden behind the cover.
    stack->addWidget(cover);
    this->page->layout()->addWidget(stack);
    settle();

    // Made without a parent, so it is in no window yet; true holds back the constructor's render.
    // The 5 set next is therefore already in the first and only render, {5, 0, 0}.
    auto* page = new ThreeValuePage(*container, true);
    EXPECT_TRUE(page->renders.isEmpty()) << "nothing renders out of the window";
    container->read(firstProvider).set(5);
    stack->addWidget(page);
    settle();
    EXPECT_TRUE(page->renders.isEmpty()) << "beneath another page nothing renders";

    stack->setCurrentWidget(page);
    ASSERT_EQ(page->renders, (QList<QList<int>>{{5, 0, 0}})) << "showing renders at once, before painting";
    settle();
    EXPECT_EQ(page->renders.size(), 1) << "the show's render is the only one";
}

TEST_F(PageToolkitTest, APageMadeInItsStackRendersBeforeItsFirstLayout)
{
    auto* stack = new QStackedWidget;
    stack->addWidget(new QWidget);
    this->page->layout()->addWidget(stack);
    settle();

    // As the page stack makes a page: in the stack, then shown at once.
    auto* page = new ThreeValuePage(*container, true, stack);
    stack->addWidget(page);
    stack->setCurrentWidget(page);
    ASSERT_EQ(page->renders.size(), 1);
    // Zero sizeHint() calls before the first render: had a layout pass come first, the count would
    // be 1 or more here.
    EXPECT_EQ(page->measuredBeforeRender.first(), 0)
        << "its layout first measures what the render shows, not the shell before it";
    settle();
    EXPECT_EQ(page->renders.size(), 1);
}

TEST_F(PageToolkitTest, EachWriteFailurePolicyReportsItsOwnWay)
{
    const auto fail = [] { throw DatabaseError("disk is full"); };
    struct Case
    {
        const char* name;
        WriteFailure policy;
        bool snackBar;
        QStringList lines;
    };
    // lines is what the developer log must hold after one failed write; of these policies only
    // devLog adds to it, and only the given sentence, while the exception's text is found in
    // failures().
    const Case cases[] = {
        {"snack bar", WriteFailure::snackBar(), true, {}},
        {"developer log",
         WriteFailure::devLog(log, QStringLiteral("The notes could not be kept")),
         false,
         {QStringLiteral("The notes could not be kept")}},
        {"nothing", WriteFailure::nothing(), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log belongs to the fixture and is shared by the cases, so it is emptied to keep one
        // policy's lines out of the next.
        log.clear();
        QWidget window; // a window of its own, without the snack bars of another case
        window.resize(400, 300);
        window.show();
        EXPECT_TRUE(runWrite(&window, c.policy, [] {}));
        EXPECT_FALSE(runWrite(&window, c.policy, fail));
        settle();
        EXPECT_EQ(log.lines(), c.lines);
        if (!c.lines.isEmpty()) {
            EXPECT_TRUE(log.failures().first().contains(QStringLiteral("disk is full")));
        }
        OverlayLayer* snack = currentSnackBar(&window);
        ASSERT_EQ(snack != nullptr, c.snackBar);
        if (snack != nullptr) {
            const QList<TextLabel*> labels = snack->panel()->findChildren<TextLabel*>();
            ASSERT_FALSE(labels.isEmpty());
            EXPECT_TRUE(labels.first()->text().contains(QStringLiteral("disk is full")));
        }
    }
}

TEST_F(PageToolkitTest, AsyncStateViewShowsNotFoundAndNeverAFailedListAsEmpty)
{
    auto* body = new QLineEdit;
    auto* view = new AsyncStateView(body);
    page->layout()->addWidget(view);
    settle();
    QStringList rendered;
    const auto render = [&](const QString& value) { rendered << value; };
    using Beside = AsyncStateView::Beside;

    AsyncState<std::optional<QString>> record;
    AsyncState<std::vector<int>> members;
    record.setData(std::nullopt);
    // The missing record decides the face at once, although members is still loading; the list is
    // waited for only when there is a record to show.
    view->showFound(record, {Beside::of(members)}, QStringLiteral("Campaign not found"), render);
    EXPECT_EQ(view->face(), AsyncStateView::Face::notFound);
    EXPECT_TRUE(view->notFoundLabel()->isVisible());
    EXPECT_EQ(view->notFoundLabel()->text(), QStringLiteral("Campaign not found"));

    // Found, with a list beside it still loading: the page waits for the list.
    record.setData(QStringLiteral("Rime"));
    view->showFound(record, {Beside::of(members)}, QStringLiteral("Campaign not found"), render);
    EXPECT_EQ(view->face(), AsyncStateView::Face::loading);
    EXPECT_TRUE(rendered.isEmpty());

    // A list that fails before it ever delivered shows the error face, not an empty list.
    members.setError(QStringLiteral("The members could not be read."));
    view->showFound(record, {Beside::of(members)}, QStringLiteral("Campaign not found"), render);
    EXPECT_EQ(view->face(), AsyncStateView::Face::error);
    EXPECT_EQ(view->errorLabel()->text(), QStringLiteral("The members could not be read."));
    EXPECT_TRUE(rendered.isEmpty());

    members.setData({1, 2});
    view->showFound(record, {Beside::of(members)}, QStringLiteral("Campaign not found"), render);
    EXPECT_EQ(view->face(), AsyncStateView::Face::body);
    EXPECT_FALSE(view->staleErrorLabel()->isVisible());
    EXPECT_EQ(rendered, QStringList{QStringLiteral("Rime")});

    // Failing after it delivered, the list keeps its last value and says why above the body.
    body->setFocus();
    // The same setError gave the error face earlier; now members holds {1, 2} from before, so the
    // body stays and the message goes to the stale label.
    members.setError(QStringLiteral("The members could not be read."));
    view->showFound(record, {Beside::of(members)}, QStringLiteral("Campaign not found"), render);
    EXPECT_EQ(view->face(), AsyncStateView::Face::body);
    EXPECT_TRUE(view->staleErrorLabel()->isVisible());
    EXPECT_EQ(view->staleErrorLabel()->text(), QStringLiteral("The members could not be read."));
    EXPECT_TRUE(body->hasFocus());

    members.setData({1});
    view->showFound(record, {Beside::of(members)}, QStringLiteral("Campaign not found"), render);
    EXPECT_FALSE(view->staleErrorLabel()->isVisible());
}

TEST_F(PageToolkitTest, ADialogAnswersOnceWithItsTypedResult)
{
    // heard is the single value the callback must receive; nullopt stands for a dismissal, not for
    // silence.
    struct Run
    {
        const char* name;
        std::function<void(const AppDialogResult<int>&)> act;
        std::optional<int> heard;
    };
    const Run runs[] = {
        {"accepted", [](const AppDialogResult<int>& r) { r.accept(7); }, 7},
        {"the first answer holds",
         [](const AppDialogResult<int>& r) {
             r.accept(1);
             r.accept(2);
         },
         1},
        {"dismissed", [](const AppDialogResult<int>& r) { r.dismiss(); }, std::nullopt},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        auto* dialog = new AppDialog(QStringLiteral("Pick"), new QWidget, 320, false);
        QList<std::optional<int>> heard;
        const AppDialogResult<int> result(dialog, page.get(),
                                          [&](std::optional<int> value) { heard << value; });
        dialog->open(page.get());
        settle();
        run.act(result);
        settle();
        // Comparing whole lists catches a callback that never ran and one that ran twice. After
        // accept(1) and accept(2) the list is {1}; after dismiss() it is one nullopt, not empty.
        EXPECT_EQ(heard, QList<std::optional<int>>{run.heard});
    }

    // The page that asked is gone before the dialog closed: nobody hears.
    auto asker = std::make_unique<QWidget>(page.get());
    auto* dialog = new AppDialog(QStringLiteral("Pick"), new QWidget, 320, false);
    bool heard = false;
    // The asker is passed separately from the window the dialog opens in, so it can be deleted
    // while the dialog stays open.
    const AppDialogResult<int> result(dialog, asker.get(), [&](std::optional<int>) { heard = true; });
    dialog->open(page.get());
    settle();
    asker.reset();
    result.accept(3);
    settle();
    EXPECT_FALSE(heard);
}

} // namespace
} // namespace rurevuru
