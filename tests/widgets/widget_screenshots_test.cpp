/*
 * Builds one page full of widgets in the light and the dark theme and saves a picture of it, then
 * of an open select, an open menu, a dialog, and a confirmation together with a snack bar. The
 * test body compares no pixels itself; it drives the widgets and saves what the window shows.
 * buildPage has to run first, since it makes the window and sets the two pointers that the later
 * clicks use. The select, the menu and the dialog are each closed before the next overlay opens,
 * so that one picture does not carry over into another. Dates are counted back from a fixed day,
 * which keeps the page the same from run to run.
 */
#include "overlay_test_support.h"

#include "support/ui/screenshot.h"
#include "support/ui/widget_driver.h"
#include "theme/button_style.h"
#include "theme/icon_view.h"
#include "theme/text_label.h"
#include "widgets/activity_heatmap.h"
#include "widgets/admin_empty.h"
#include "widgets/admin_table.h"
#include "widgets/admin_table_cells.h"
#include "widgets/app_confirm.h"
#include "widgets/app_dialog.h"
#include "widgets/app_menu_button.h"
#include "widgets/app_select.h"
#include "widgets/page_header.h"
#include "widgets/page_helpers.h"
#include "widgets/pin_toggle_button.h"
#include "widgets/section_card.h"
#include "widgets/snack_bar.h"
#include "widgets/toc_link.h"
#include "widgets/wrap_layout.h"

#include <QLineEdit>
#include <QPushButton>

namespace rurevuru {
namespace {

// The button comes back without a parent, so the caller has to put it into a widget or layout that
// takes it over.
QPushButton* smallButton(const QString& text, ButtonVariant variant = ButtonVariant::Outlined)
{
    auto* button = new QPushButton(text);
    setButtonVariant(button, variant);
    setButtonSize(button, ButtonSize::Small);
    return button;
}

// Gives a spread of busy and empty days without random numbers. Every third day counts, and (day *
// 7) % 5 runs through 0, 1, 2, 3, 4 and starts again: day 0 gives none, day 3 gives 21 % 5 = 1,
// day 12 gives 84 % 5 = 4, day 15 none again. The 120 days visited yield 240 dates, newest day
// first.
QList<QDateTime> sampleDates(const QDate& today)
{
    QList<QDateTime> dates;
    for (int day = 0; day < 360; day += 3) {
        const int count = (day * 7) % 5;
        // With at most four entries a day the hours run from 9 to 12, so each QTime is valid.
        for (int i = 0; i < count; ++i)
            dates.append(QDateTime(today.addDays(-day), QTime(9 + i, 0)));
    }
    return dates;
}

class WidgetGallery : public test::OverlayWindowTest, public ::testing::WithParamInterface<Brightness>
{
protected:
    void SetUp() override
    {
        // The theme is set here, before the test body builds its first widget.
        controller.setTheme(GetParam() == Brightness::Dark ? AppTheme::dark() : AppTheme::light(), false);
    }
    // Ends each picture's name with its theme, as in "app_dialog-dark". Without it both runs would
    // save under the same names.
    QString suffix() const
    {
        return GetParam() == Brightness::Dark ? QStringLiteral("dark") : QStringLiteral("light");
    }

    // Fills the window from top to bottom: header, campaign card, then a row of links, selects and
    // an empty card. The window still belongs to the fixture; the returned pointer is only a view
    // of it.
    QWidget* buildPage()
    {
        makeWindow(1100, 900);
        auto* actions = new QWidget;
        auto* wrap = new WrapLayout(actions);
        auto* create = new QPushButton(QStringLiteral("New campaign"));
        setButtonVariant(create, ButtonVariant::Filled);
        wrap->addWidget(new QPushButton(QStringLiteral("Import")));
        wrap->addWidget(create);
        layout->addWidget(new PageHeader(
            QStringLiteral("Campaigns hold your world notes, maps, sessions and encounters."), actions));

        // The heatmap, its sample dates and the table's dates all hang on this day, so the clock
        // of the machine does not change the pictures.
        const QDate today(2026, 1, 7);
        auto* body = new QWidget;
        auto* bodyLayout = new QVBoxLayout(body);
        bodyLayout->setContentsMargins(0, 0, 0, 0);
        bodyLayout->setSpacing(0);
        bodyLayout->addSpacing(16);
        bodyLayout->addWidget(new ActivityHeatmap(sampleDates(today), QStringLiteral("campaign update"),
                                                  QStringLiteral("campaign updates"), today));
        QList<AdminTableRow> rows;
        const QStringList names = {
            QStringLiteral("Curse of the Hollow Crown"), QStringLiteral("Saltmarsh nights"),
            QStringLiteral("The long road to Ember Keep, with a name long enough to wrap")};
        // The rows differ on purpose: only the first is pinned, the second has no schedule and so
        // shows what dash makes of an empty string, and the third has a name long enough to wrap.
        // Going back nine days a row gives 7 January 2026, 29 December 2025 and 20 December 2025.
        // The flag that closes a row is true for all but the last.
        for (int i = 0; i < names.size(); ++i) {
            auto* pin = new PinToggleButton(i == 0);
            rows.append({{new BodyCell(QString::number(i + 1), {true}),
                          new BodyCell(names[i], {false, true, new IconView(IconId("map"), 16)}),
                          new BodyCell(pageDateFmt().format(today.addDays(-i * 9)), {true}),
                          new BodyCell(dash(i == 1 ? QString() : QStringLiteral("Weekly")), {true}),
                          new RowActions({pin, smallButton(QStringLiteral("Open")),
                                          smallButton(QStringLiteral("Delete"), ButtonVariant::Text)})},
                         i < names.size() - 1});
        }
        using W = AdminColumnWidth;
        // The keys are column indexes from zero. Updated and Schedule, columns 2 and 3, have no
        // entry and get whatever width the table gives by itself.
        bodyLayout->addWidget(
            new AdminTable({QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Updated"),
                            QStringLiteral("Schedule"), QStringLiteral("Actions")},
                           rows, {{0, W::fixed(48)}, {1, W::flex(2.4)}, {4, W::intrinsic()}}));
        auto* menu =
            new AppMenuButton(QStringLiteral("Menu"), IconId(IconName::menu),
                              {{QStringLiteral("a"), QStringLiteral("Export JSON"), IconId("download")}});
        layout->addWidget(new SectionCard(QStringLiteral("My campaigns"),
                                          QStringLiteral("Everything you run or play in."), body, menu));

        auto* lower = new QHBoxLayout();
        lower->setSpacing(16);
        auto* toc = new QWidget;
        auto* tocLayout = new QVBoxLayout(toc);
        tocLayout->setContentsMargins(0, 0, 0, 0);
        tocLayout->setSpacing(2);
        tocLayout->addWidget(new TocLink(IconId("user"), QStringLiteral("Account"), false));
        tocLayout->addWidget(new TocLink(IconId("palette"), QStringLiteral("Appearance"), true));
        tocLayout->addWidget(new TocLink(IconId("languages"), QStringLiteral("Language"), false));
        tocLayout->addStretch(1);
        toc->setFixedWidth(240);
        // Stretch 0 keeps the links at their fixed 240, and the two boxes added later with stretch
        // 1 share the rest of the row equally.
        lower->addWidget(toc, 0);
        AppSelect::Options settings;
        settings.label = QStringLiteral("Visibility");
        settings.value = QStringLiteral("party");
        settings.description = QStringLiteral("Who sees this event.");
        auto* selectBox = new QWidget;
        auto* selectLayout = new QVBoxLayout(selectBox);
        selectLayout->setContentsMargins(0, 0, 0, 0);
        selectLayout->setSpacing(12);
        // The value set above has to match the key of one of these options; "party" picks the
        // second.
        m_select = new AppSelect({{QStringLiteral("me"), QStringLiteral("Only me")},
                                  {QStringLiteral("party"), QStringLiteral("The party")},
                                  {QStringLiteral("all"), QStringLiteral("Everyone"), false}},
                                 settings);
        selectLayout->addWidget(m_select);
        // No value is set here, so the page shows a select with only its placeholder next to one
        // with a choice made.
        AppSelect::Options empty;
        empty.placeholder = QStringLiteral("Choose a class");
        selectLayout->addWidget(new AppSelect({{QStringLiteral("f"), QStringLiteral("Fighter")}}, empty));
        m_menuButton = new AppMenuButton(
            QStringLiteral("Menu"), IconId(IconName::menu),
            {{QStringLiteral("share"), QStringLiteral("Share sheet"), IconId("share-2")},
             {QStringLiteral("print"), QStringLiteral("Print"), IconId("printer"), false, true},
             {QStringLiteral("delete"), QStringLiteral("Delete character"), IconId("trash-2"), true}});
        selectLayout->addWidget(m_menuButton, 0, Qt::AlignLeft);
        selectLayout->addStretch(1);
        lower->addWidget(selectBox, 1);
        auto* emptyCard = new SectionCard(
            QStringLiteral("Encounters"), QStringLiteral("Fights of this campaign."),
            new AdminEmpty(IconId("swords"), QStringLiteral("No encounters yet"),
                           QStringLiteral("Create an encounter to track initiative and hit points."),
                           smallButton(QStringLiteral("New encounter"), ButtonVariant::Filled)));
        lower->addWidget(emptyCard, 1);
        layout->addLayout(lower);
        layout->addStretch(1);
        // Shown only once every part is in the layout, then settled, so the first picture can be
        // taken as soon as this returns.
        showWindow();
        settle();
        return window.get();
    }

    // Both are null until buildPage sets them. The widgets belong to their Qt parents, so these
    // pointers hold only as long as the window does.
    AppSelect* m_select = nullptr;
    AppMenuButton* m_menuButton = nullptr;
};

TEST_P(WidgetGallery, PageComponentsAndOverlays)
{
    buildPage();
    test::saveScreenshot(window.get(), QStringLiteral("page_components-") + suffix());

    QTest::mouseClick(m_select->trigger(), Qt::LeftButton);
    test::finishAnimations(window.get()); // the chevron's turn
    test::saveScreenshot(window.get(), QStringLiteral("app_select_open-") + suffix());
    // The key goes to whichever widget has the focus at that moment, as it would for a user, and
    // the overlay closes through its own key handling.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();

    QTest::mouseClick(m_menuButton, Qt::LeftButton);
    // Needs the menu open already, because the point is taken from the top overlay's panel: 40 to
    // the right and 20 down from its corner. The pointer then rests on the panel in the picture.
    QTest::mouseMove(topLayer(), topLayer()->panelRect().topLeft() + QPoint(40, 20));
    settle();
    test::saveScreenshot(window.get(), QStringLiteral("app_menu_open-") + suffix());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();

    auto* form = new QWidget;
    auto* formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->addWidget(new TextLabel(QStringLiteral("Name"), TextRole::LabelLarge));
    formLayout->addWidget(new QLineEdit(QStringLiteral("Saltmarsh nights")));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    auto* save = new QPushButton(QStringLiteral("Save"));
    setButtonVariant(save, ButtonVariant::Filled);
    AppDialog::Options options;
    options.description = QStringLiteral("Give the campaign a name your players will recognise.");
    options.actions = {cancel, save};
    auto* dialog = new AppDialog(QStringLiteral("Edit campaign"), form, 512, true, options);
    dialog->open(window.get());
    settle();
    test::saveScreenshot(window.get(), QStringLiteral("app_dialog-") + suffix());
    // Closed and settled before the confirmation opens, or the last picture would show the dialog
    // as well.
    dialog->closeDialog();
    settle();

    // The callback is empty because the question is never answered. The confirmation stays open so
    // that the snack bar joins it in one picture.
    showAppConfirm(window.get(), QStringLiteral("Delete this map and its labels?"), [](bool) {});
    showSnackBar(window.get(), QStringLiteral("Campaign saved."));
    settle();
    test::saveScreenshot(window.get(), QStringLiteral("app_confirm-") + suffix());
}

INSTANTIATE_TEST_SUITE_P(Themes, WidgetGallery, ::testing::Values(Brightness::Light, Brightness::Dark),
                         [](const auto& info) {
                             // GoogleTest puts this at the end of the test's name, so it must be
                             // unique for each value and made of letters, digits or underscores.
                             return std::string(info.param == Brightness::Dark ? "Dark" : "Light");
                         });

} // namespace
} // namespace rurevuru
