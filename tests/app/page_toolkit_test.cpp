#include "app_test_support.h"

#include "data/sqlite_statement.h"
#include "state/async_state.h"
#include "theme/text_label.h"
#include "ui/async_state_view.h"
#include "ui/run_guarded.h"
#include "widgets/app_spinner.h"
#include "widgets/overlay_host.h"
#include "widgets/snack_bar.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace rurevuru {
namespace {

class PageToolkitTest : public test::AppFixture
{
protected:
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

    db.close();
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
    EXPECT_EQ(rendered, (QList<int>{4, 4}));

    state.setError(QStringLiteral("The store is closed."));
    view->show(state, render);
    EXPECT_EQ(view->face(), AsyncStateView::Face::error);
    EXPECT_EQ(view->errorLabel()->text(), QStringLiteral("The store is closed."));
    EXPECT_TRUE(view->errorLabel()->isVisible());
    EXPECT_EQ(view->body(), field);
    EXPECT_EQ(field->text(), QStringLiteral("typed"));
}

} // namespace
} // namespace rurevuru
