/*
 * Builds the samples for single components and joins them with the page layout samples into the
 * full gallery list. An entry stores a function rather than a widget, so the list is cheap to
 * create and each call of make gives a new tree that the caller owns. Small helpers compose the
 * samples: column() and row() arrange widgets, and pair() shows one kind of button in both states.
 * Colours that come from the theme are read while make runs, so the wanted appearance has to be
 * set before that.
 */
#include "gallery_pages.h"

#include "theme/button_style.h"
#include "theme/icons.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/ability_score_card.h"
#include "widgets/app_alert.h"
#include "widgets/app_badge.h"
#include "widgets/app_button.h"
#include "widgets/app_card.h"
#include "widgets/app_check_item.h"
#include "widgets/app_file_field.h"
#include "widgets/app_icon_button.h"
#include "widgets/app_spinner.h"
#include "widgets/app_text_field.h"
#include "widgets/auth_wordmark.h"
#include "widgets/brand_mark.h"
#include "widgets/choice_chip.h"
#include "widgets/meta_stat_card.h"
#include "widgets/wrap_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <functional>
#include <string_view>

namespace rurevuru::gallery {
namespace {

// Takes over the children: the layout gives them w as parent, so they are deleted with it. A
// widget passed here must not be placed in another layout as well, since it can have only one
// parent.
QWidget* column(std::initializer_list<QWidget*> children, int spacing = 12)
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    for (QWidget* child : children)
        l->addWidget(child);
    return w;
}

// Works like column(), but from left to right. The stretch at the end takes up the spare width, so
// buttons and badges stay together at the left instead of being spread over the fixed width that
// frame() sets.
QWidget* row(std::initializer_list<QWidget*> children, int spacing = 8)
{
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    for (QWidget* child : children)
        l->addWidget(child);
    l->addStretch(1);
    return w;
}

QWidget* textRoles()
{
    const std::pair<const char*, TextRole> roles[] = {
        {"Display large", TextRole::DisplayLarge},     {"Headline large", TextRole::HeadlineLarge},
        {"Headline medium", TextRole::HeadlineMedium}, {"Title large", TextRole::TitleLarge},
        {"Title medium", TextRole::TitleMedium},       {"Body medium", TextRole::BodyMedium},
        {"Body small (muted)", TextRole::BodySmall},   {"Label large", TextRole::LabelLarge},
        {"Label small (muted)", TextRole::LabelSmall},
    };
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    for (const auto& [name, role] : roles)
        l->addWidget(new TextLabel(QString::fromLatin1(name), role));
    return w;
}

// One kind of button, enabled and disabled side by side.
QWidget* pair(const std::function<QWidget*()>& make)
{
    // make has to be a factory, because one widget can't appear in two places or be enabled and
    // disabled at once. It runs twice here, and the disabled copy is built first but placed
    // second. A factory that returned the same widget each time would leave a single, disabled
    // button.
    QWidget* disabled = make();
    disabled->setEnabled(false);
    return row({make(), disabled});
}

QWidget* buttons()
{
    const auto text = [](const char* label, ButtonOptions options) {
        // The inner function runs only later, inside pair(), when the parameters of the outer one
        // are gone. Capturing by value keeps the options alive until then. For label only the
        // pointer is copied, which is enough for string literals but would not be for a temporary
        // string.
        return [label, options] {
            return static_cast<QWidget*>(appButton(QString::fromLatin1(label), options));
        };
    };
    const auto toolIcon = [] {
        auto* icon = new QPushButton;
        setButtonVariant(icon, ButtonVariant::Icon);
        // The colour is looked up for this button at the moment the sample is built and passed to
        // the icon as a value. writePictures() therefore sets the appearance first and builds its
        // samples afterwards.
        icon->setIcon(Icons::icon(IconName::menu, 16, tokensFor(icon).foreground));
        return static_cast<QWidget*>(icon);
    };
    const auto paintedIcon = [] {
        return static_cast<QWidget*>(new AppIconButton(IconId("arrow-up"), QStringLiteral("Move up"), 32));
    };
    // The named options must stay in the order in which ButtonOptions declares them, or the code
    // won't compile; those left out keep their defaults. The last line nests two pairs in one row,
    // with 24 between the pairs and the usual 8 inside each.
    return column({
        pair(text("Continue", {.variant = ButtonVariant::Filled})),
        pair(text("Cancel", {.variant = ButtonVariant::Outlined})),
        pair(text("Final round", {.variant = ButtonVariant::Tonal, .icon = IconId("trophy")})),
        pair(text("Details", {.variant = ButtonVariant::Text})),
        pair(text("Delete", {.variant = ButtonVariant::Destructive})),
        pair(text("New campaign", {.variant = ButtonVariant::Filled, .icon = IconId("plus")})),
        pair(text("Calendar", {.size = ButtonSize::Small, .icon = IconId("calendar"), .iconSize = 14})),
        pair(text("Save", {.variant = ButtonVariant::Filled, .size = ButtonSize::Small})),
        pair(text("Remove", {.variant = ButtonVariant::Text, .size = ButtonSize::Small})),
        row({pair(toolIcon), pair(paintedIcon)}, 24),
    });
}

QWidget* standardInputs()
{
    auto* line = new QLineEdit;
    line->setPlaceholderText(QStringLiteral("Search the catalog"));
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("Fighter"), QStringLiteral("Wizard")});
    auto* check = new QCheckBox(QStringLiteral("Standard check box"));
    check->setChecked(true);
    auto* radio = new QRadioButton(QStringLiteral("Radio"));
    radio->setChecked(true);
    auto* slider = new QSlider(Qt::Horizontal);
    // The value lies in the default slider range of 0 to 99, so the handle stands a little left of
    // the middle and both parts of the groove can be seen.
    slider->setValue(40);
    auto* progress = new QProgressBar;
    // With the default range of 0 to 100 this is 60 percent, which shows the filled and the empty
    // part of the bar.
    progress->setValue(60);
    return column({line, combo, row({check, radio}), slider, progress});
}

QWidget* icons()
{
    const char* names[] = {"pin",      "check",    "chevron-down", "chevron-right", "x",   "circle-alert",
                           "menu",     "swords",   "dice-5",       "scroll-text",   "map", "users",
                           "calendar", "settings", "star",         "heart"};
    auto* w = new QWidget;
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(12);
    int i = 0;
    for (const char* name : names) {
        auto* label = new TextLabel(QString::fromLatin1(name), TextRole::LabelSmall);
        auto* glyph = new QPushButton;
        setButtonVariant(glyph, ButtonVariant::Icon);
        // A fixed grey, not a theme colour, so these glyphs are requested in the same colour in
        // every look.
        glyph->setIcon(Icons::icon(IconId(name), 16, QColor(0x8E, 0x8E, 0x8E)));
        // Fills the grid row by row with four cells in each. For i = 5, circle-alert, 5 / 4 = 1
        // and 5 % 4 = 1, so it lands in the second row and second column. The 16 names fill four
        // rows, and further names open new rows without other changes.
        grid->addWidget(column({glyph, label}, 2), i / 4, i % 4);
        ++i;
    }
    return w;
}

// A standard menu drawn in place (as a plain child instead of a pop-up window).
QWidget* standardMenu()
{
    auto* menu = new QMenu;
    menu->setWindowFlags(Qt::Widget);
    menu->addAction(Icons::icon(IconId("pencil"), 16, QColor(0x8E, 0x8E, 0x8E)), QStringLiteral("Rename"));
    menu->addAction(QStringLiteral("Duplicate"));
    menu->addSeparator();
    menu->addAction(QStringLiteral("Archived (disabled)"))->setEnabled(false);
    // Marks Duplicate as the current entry, so the highlight shows without a mouse. actions()
    // counts from 0 and includes the separator, so adding an entry above Duplicate shifts the
    // index.
    menu->setActiveAction(menu->actions().at(1));
    // This width holds because the page entry passes 0, which makes frame() leave the sample's
    // size alone. A positive width there would replace the 220.
    menu->setFixedWidth(220);
    return menu;
}

} // namespace

std::vector<GalleryPage> galleryPages()
{
    // Each name must be unique across both lists, because writePictures() turns it into a file
    // name: buttons in the light look becomes buttons-light.png, and a second entry called buttons
    // would overwrite it. Entries without a number get the default width of 480. The layout
    // samples are moved in after these, so the order here is also the order in the window and on
    // the sheets.
    std::vector<GalleryPage> pages{
        {QStringLiteral("text_roles"), textRoles},
        {QStringLiteral("buttons"), buttons},
        {QStringLiteral("standard_inputs"), standardInputs, 360},
        {QStringLiteral("icons"), icons, 420},
        {QStringLiteral("standard_menu"), standardMenu, 0},
        {QStringLiteral("app_text_field"),
         [] {
             AppTextFieldOptions o;
             o.label = QStringLiteral("Character name");
             o.hint = QStringLiteral("e.g. Aria Windwhisper");
             o.required = true;
             o.description = QStringLiteral("Shown on the sheet and in the party list.");
             // The second field covers the other case: several lines, with text already in it
             // instead of a hint.
             AppTextFieldOptions notes;
             notes.label = QStringLiteral("Notes");
             notes.minLines = 3;
             notes.maxLines = 5;
             notes.initialValue = QStringLiteral("Met the ferryman at dusk.");
             return column({new AppTextField(o), new AppTextField(notes)}, 16);
         },
         400},
        {QStringLiteral("app_file_field"),
         [] {
             // The same field is built twice, and only this one gets a file name, so the states
             // before and after a choice appear together.
             auto* chosen = new AppFileField(QStringLiteral("Map image"), QStringLiteral("PNG or JPEG."),
                                             QStringLiteral("Choose File"), QStringLiteral("No file chosen"));
             chosen->setFileName(QStringLiteral("sword-coast-region.png"));
             return column({new AppFileField(QStringLiteral("Map image"), QStringLiteral("PNG or JPEG."),
                                             QStringLiteral("Choose File"), QStringLiteral("No file chosen")),
                            chosen},
                           16);
         },
         400},
        {QStringLiteral("app_check_item"),
         [] {
             return column({new AppCheckItem(QStringLiteral("Show hit points to players"), true,
                                             QStringLiteral("Players see exact numbers.")),
                            new AppCheckItem(QStringLiteral("Hide from the list"), false)},
                           8);
         },
         400},
        {QStringLiteral("app_alert"),
         [] {
             return new AppAlert(
                 QStringLiteral("The server could not be reached. Check your connection and try again."));
         },
         420},
        {QStringLiteral("app_badge"),
         [] {
             return row({new AppBadge(QStringLiteral("Full campaign")),
                         new AppBadge(QStringLiteral("One shot"), AppBadgeVariant::primary),
                         new AppBadge(QStringLiteral("Draft"), AppBadgeVariant::outline),
                         new AppBadge(QStringLiteral("Failed"), AppBadgeVariant::destructive)});
         }},
        {QStringLiteral("app_card"),
         [] {
             auto* body =
                 new TextLabel(QStringLiteral("A plain card with 16 of padding."), TextRole::BodyMedium);
             return new AppCard(body);
         },
         360},
        {QStringLiteral("app_spinner"), [] { return new AppSpinner(20); }, 0},
        {QStringLiteral("choice_chip"),
         [] {
             auto* chips = new QWidget;
             auto* wrap = new WrapLayout(chips, 8, 8);
             for (const char* label : {"Hook", "Twist", "NPC", "Loot"}) {
                 auto* chip = new ChoiceChip(QString::fromLatin1(label));
                 // The string_view makes this a comparison of characters. Comparing the two char
                 // pointers directly would compare addresses, and whether equal literals share one
                 // address is up to the compiler.
                 chip->setChecked(label == std::string_view("Twist"));
                 wrap->addWidget(chip);
             }
             auto* disabled = new ChoiceChip(QStringLiteral("Unavailable"));
             disabled->setEnabled(false);
             wrap->addWidget(disabled);
             return chips;
         },
         360},
        {QStringLiteral("meta_stat_card"),
         [] {
             return row({new MetaStatCard(IconId("user"), QStringLiteral("Player"), QStringLiteral("Mira")),
                         new MetaStatCard(IconId("sparkles"), QStringLiteral("Experience"),
                                          QStringLiteral("6,500"))});
         },
         420},
        {QStringLiteral("ability_score_card"),
         [] {
             // One score above 10, one below and one exactly 10.
             return row(
                 {AbilityScoreCard::forScore(QStringLiteral("str"), 15, QStringLiteral("Strength")),
                  AbilityScoreCard::forScore(QStringLiteral("dex"), 9, QStringLiteral("Dexterity")),
                  AbilityScoreCard::forScore(QStringLiteral("int"), 10, QStringLiteral("Intelligence"))});
         }},
        {QStringLiteral("brand_mark"),
         [] {
             return row({new BrandMark(false), new BrandMark(true)}, 24);
         },
         280},
        {QStringLiteral("auth_wordmark"),
         [] {
             return column({new AuthWordmark(AuthWordmarkSize::lg), new AuthWordmark(AuthWordmarkSize::md)});
         },
         0},
    };
    // Further samples join the list here.
    for (GalleryPage& page : layoutGalleryPages())
        pages.push_back(std::move(page));
    return pages;
}

} // namespace rurevuru::gallery
