/*
 * Builds the samples for page-level widgets such as headers, section cards, tables, selects and
 * pickers. layoutGalleryPages() returns entries that hold functions, so no widget exists until a
 * caller runs an entry's make. Each run builds a fresh tree without a parent, from texts and dates
 * written in the code, and the caller owns the result. sampleButton() and stack() are shared
 * helpers, while campaignCard() serves as a make function itself. galleryPages() appends this list
 * to its own.
 */
#include "gallery_pages.h"

#include "theme/button_style.h"
#include "theme/icon_view.h"
#include "widgets/activity_heatmap.h"
#include "widgets/admin_empty.h"
#include "widgets/admin_table.h"
#include "widgets/admin_table_cells.h"
#include "widgets/app_menu_button.h"
#include "widgets/app_select.h"
#include "widgets/date_picker.h"
#include "widgets/page_header.h"
#include "widgets/page_helpers.h"
#include "widgets/picker_field.h"
#include "widgets/pin_toggle_button.h"
#include "widgets/section_card.h"
#include "widgets/time_picker.h"
#include "widgets/toc_link.h"
#include "widgets/wrap_layout.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru::gallery {
namespace {

QPushButton* sampleButton(const QString& text, ButtonVariant variant, bool small)
{
    auto* button = new QPushButton(text);
    setButtonVariant(button, variant);
    if (small)
        setButtonSize(button, ButtonSize::Small);
    return button;
}

// Puts the children below each other in a new widget. Adding them to the layout makes that widget
// their parent, so deleting the returned box deletes them too. The margins are zero because
// frame() already leaves room around a sample.
QWidget* stack(std::initializer_list<QWidget*> children, int spacing)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : children)
        layout->addWidget(child);
    return box;
}

QWidget* campaignCard()
{
    // A fixed day instead of the current date gives the heatmap and the Updated column the same
    // input in every run, so pictures from two runs can be compared.
    const QDate today(2026, 1, 7);
    QList<QDateTime> dates;
    // Walks back from today in steps of three days, from 0 to 357. The count (day * 7) % 5 varies
    // the load: day 0 gives 0 updates, day 3 gives 21 % 5 = 1, day 6 gives 2, day 9 gives 3, day
    // 12 gives 4, and day 15 starts again at 0. Updates on one day are an hour apart from 9:00, so
    // the latest is at 12:00.
    for (int day = 0; day < 360; day += 3) {
        for (int i = 0; i < (day * 7) % 5; ++i)
            dates.append(QDateTime(today.addDays(-day), QTime(9 + i, 0)));
    }
    QList<AdminTableRow> rows;
    const QStringList names = {QStringLiteral("Curse of the Hollow Crown"),
                               QStringLiteral("Saltmarsh nights")};
    for (int i = 0; i < names.size(); ++i) {
        // The cells must keep the order of the header texts passed to AdminTable below. For i = 0
        // the number is 1, the date is 7 January 2026 and both pin flags are true; for i = 1 they
        // are 2, 29 December 2025 and false.
        rows.append({{new BodyCell(QString::number(i + 1), {true}),
                      new BodyCell(names[i], {false, true, new IconView(IconId("map"), 16)}),
                      new BodyCell(pageDateFmt().format(today.addDays(-9 * i)), {true}),
                      new RowActions({new PinToggleButton(i == 0),
                                      sampleButton(QStringLiteral("Open"), ButtonVariant::Outlined, true)})},
                     i == 0});
    }
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 16, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ActivityHeatmap(dates, QStringLiteral("campaign update"),
                                          QStringLiteral("campaign updates"), today));
    using W = AdminColumnWidth;
    // The widths are keyed by column index from 0, so moving a column means changing its key too.
    // Column 2, Updated, has no entry.
    layout->addWidget(new AdminTable(
        {QStringLiteral("#"), QStringLiteral("Name"), QStringLiteral("Updated"), QStringLiteral("Actions")},
        rows, {{0, W::fixed(48)}, {1, W::flex(2.4)}, {3, W::intrinsic()}}));
    return new SectionCard(QStringLiteral("My campaigns"), QStringLiteral("Everything you run or play in."),
                           body, new AppMenuButton(QStringLiteral("Menu"), IconId(IconName::menu), {}));
}

} // namespace

std::vector<GalleryPage> layoutGalleryPages()
{
    return {
        {QStringLiteral("page_header"),
         [] {
             auto* actions = new QWidget;
             auto* wrap = new WrapLayout(actions);
             wrap->addWidget(sampleButton(QStringLiteral("Import"), ButtonVariant::Outlined, false));
             wrap->addWidget(sampleButton(QStringLiteral("New campaign"), ButtonVariant::Filled, false));
             return new PageHeader(QStringLiteral("Campaigns hold your world notes, maps and sessions."),
                                   actions);
         },
         760},
        {QStringLiteral("section_card_heatmap_table"), campaignCard, 760},
        {QStringLiteral("admin_empty"),
         [] {
             return new AdminEmpty(
                 IconId("swords"), QStringLiteral("No encounters yet"),
                 QStringLiteral("Create an encounter to track initiative and hit points."),
                 sampleButton(QStringLiteral("New encounter"), ButtonVariant::Filled, true));
         },
         420},
        {QStringLiteral("toc_links"),
         [] {
             return stack({new TocLink(IconId("user"), QStringLiteral("Account")),
                           new TocLink(IconId("palette"), QStringLiteral("Appearance"), true),
                           new TocLink(IconId("languages"), QStringLiteral("Language"))},
                          2);
         },
         240},
        {QStringLiteral("menu_button_and_select"),
         [] {
             AppSelect::Options settings;
             settings.label = QStringLiteral("Visibility");
             // This is the first string of an option below, not its visible text.
             settings.value = QStringLiteral("party");
             settings.description = QStringLiteral("Who sees this event.");
             // This select gets a placeholder and no value, to cover the state before a choice.
             AppSelect::Options empty;
             empty.placeholder = QStringLiteral("Choose a class");
             auto* menu = new AppMenuButton(QStringLiteral("Menu"), IconId(IconName::menu), {});
             auto* row = new QWidget;
             auto* rowLayout = new QHBoxLayout(row);
             rowLayout->setContentsMargins(0, 0, 0, 0);
             rowLayout->addWidget(menu);
             rowLayout->addWidget(new PinToggleButton(true));
             rowLayout->addWidget(new PinToggleButton(false));
             rowLayout->addStretch(1);
             return stack({new AppSelect({{QStringLiteral("me"), QStringLiteral("Only me")},
                                          {QStringLiteral("party"), QStringLiteral("The party")}},
                                         settings),
                           new AppSelect({{QStringLiteral("f"), QStringLiteral("Fighter")}}, empty), row},
                          12);
         },
         360},
        {QStringLiteral("date_and_time_pickers"),
         [] {
             // Today (the 10th) and the selected day (the 19th) apart, so both marks show.
             auto* pickers = new QWidget;
             auto* row = new QHBoxLayout(pickers);
             row->setContentsMargins(0, 0, 0, 0);
             row->setSpacing(24);
             row->addWidget(new DatePickerPanel(QDate(2025, 3, 19), QDate(2025, 3, 10)), 0, Qt::AlignTop);
             row->addWidget(new TimePickerPanel(QTime(19, 0)), 0, Qt::AlignTop);
             row->addStretch(1);
             // The field texts are plain strings with no link to the panels. They repeat the
             // panels' values by hand, with 19:00 written as 07:00 PM, so change both together.
             auto* fields = new QWidget;
             auto* fieldRow = new QHBoxLayout(fields);
             fieldRow->setContentsMargins(0, 0, 0, 0);
             fieldRow->setSpacing(12);
             fieldRow->addWidget(
                 new PickerField(QStringLiteral("Date"), QStringLiteral("03/19/2025"), IconId("calendar")));
             fieldRow->addWidget(
                 new PickerField(QStringLiteral("Start"), QStringLiteral("07:00 PM"), IconId("clock")));
             return stack({fields, pickers}, 16);
         },
         640},
    };
}

} // namespace rurevuru::gallery
