/*
 * Edits the stored mobile preferences through three cards: sheet orientation, swiping and
 * background scroll. Control flows in a circle: a click becomes an edit of the preferences, patch
 * sends it to the provider, and the watch on that provider calls render, which sets the controls
 * from what is stored. The first card comes with the constructor and the other two on request, so
 * render has to cope with cards that don't exist yet.
 */
#include "features/settings/mobile_page.h"

#include "features/settings/settings_card_body.h"
#include "features/settings/settings_choice_card.h"
#include "features/settings/settings_choice_grid.h"
#include "features/settings/settings_text.h"
#include "state/preference_controllers.h"
#include "state/preference_providers.h"
#include "state/state_container.h"
#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/type_role.h"
#include "ui/write_failure.h"
#include "widgets/app_check_item.h"
#include "widgets/section_card.h"
#include "widgets/tab_chain.h"

#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

const QString kSavedNote = QStringLiteral("Changes apply immediately and are saved to your account.");

// The orientation choices: the stored value each card stands for.
const QStringList kOrientations = {QStringLiteral("auto"), QStringLiteral("portrait"),
                                   QStringLiteral("landscape")};

} // namespace

MobilePage::MobilePage(StateContainer& container, QWidget* parent) : QWidget(parent), m_container(container)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xl);
    column->addWidget(buildSheetCard());
    // The watch covers later changes; the render after it shows the value already stored.
    m_container.watch(mobilePrefsProvider, this, [this] { render(); });
    render();
}

QWidget* MobilePage::makeNextPart()
{
    // The counter moves on with each call, whatever is returned: 1 gives the swipe card, 2 the
    // scroll card, and higher values null. A new card needs its own case here and a null check in
    // render.
    switch (m_cardsMade++) {
    case 1:
        return buildSwipeCard();
    case 2:
        return buildScrollCard();
    default:
        return nullptr;
    }
}

void MobilePage::placePart(QWidget* part)
{
    // Gathered before the card is added, so that the last stop belongs to the cards already there
    // and the new card is chained after it, not to itself.
    const std::vector<QWidget*> stops = tabStopsWithin(this);
    layout()->addWidget(part);
    chainTabStops(stops.empty() ? nullptr : stops.back(), part);
    // What is stored now, whatever changed while the card came.
    render();
}

// The one way from a control to the store. The edit gets preferences and returns a changed copy,
// so each control states its own field and carries the others over.
void MobilePage::patch(const std::function<MobilePrefs(const MobilePrefs&)>& edit)
{
    runWrite(this, WriteFailure::snackBar(),
             [this, &edit] { m_container.read(mobilePrefsProvider).update(edit); });
}

AppCheckItem* MobilePage::checkItem(const QString& name, const QString& label, const QString& description,
                                    const std::function<MobilePrefs(const MobilePrefs&, bool)>& edit)
{
    // Starts unticked whatever is stored; the render in placePart gives it its real value once the
    // card joins.
    auto* item = new AppCheckItem(label, false, description);
    item->setObjectName(name);
    // The item reports the value it asks for; the stored preference decides what it shows.
    connect(item, &AppCheckItem::changed, this, [this, edit](bool value) {
        // Binds the reported value, turning the two-argument edit into the one-argument form patch
        // takes. The outer handler holds its own copy of the edit, since it outlives this call.
        patch([&edit, value](const MobilePrefs& prefs) { return edit(prefs, value); });
    });
    return item;
}

// Unlike a check item, a click here reports no value, so the edit has to carry the value the card
// stands for. Clicking the selected card writes that value again.
SettingsChoiceCard* MobilePage::choice(const QString& name, const char* icon, const QString& title,
                                       const QString& subtitle,
                                       const std::function<MobilePrefs(const MobilePrefs&)>& edit)
{
    auto* card = new SettingsChoiceCard(IconId(icon), title, subtitle);
    card->setObjectName(name);
    connect(card, &SettingsChoiceCard::clicked, this, [this, edit] { patch(edit); });
    return card;
}

QWidget* MobilePage::buildSheetCard()
{
    // These lists and kOrientations are read by the same index and must keep the same order and
    // length. Index 1 joins "rectangle-vertical", "Vertical" and "Stacked single-column sheet" to
    // the stored value "portrait".
    const QList<const char*> icons = {"smartphone", "rectangle-vertical", "rectangle-horizontal"};
    const QStringList titles = {QStringLiteral("Match device"), QStringLiteral("Vertical"),
                                QStringLiteral("Horizontal")};
    const QStringList subtitles = {QStringLiteral("Follow how you hold the phone"),
                                   QStringLiteral("Stacked single-column sheet"),
                                   QStringLiteral("Wide multi-column sheet")};
    for (qsizetype i = 0; i < kOrientations.size(); ++i) {
        const QString value = kOrientations[i];
        // The arguments of copyWith go by position, with {} for a field left alone. As used on
        // this page they are: swiping enabled, swipe left, swipe right, reversed, lock scroll,
        // orientation. A value one place off would change another preference.
        m_orientation.append(
            choice(QStringLiteral("settings-orientation-") + value, icons[i], titles[i], subtitles[i],
                   [value](const MobilePrefs& prefs) { return prefs.copyWith({}, {}, {}, {}, {}, value); }));
    }
    auto* hint =
        new TextLabel(QStringLiteral("Horizontal is easiest after rotating the phone. Fullscreen or an "
                                     "installed app can lock the screen to that orientation when the "
                                     "browser allows it."),
                      TextRole::BodySmall);
    // Set between two text roles, at the size its design gives it.
    hint->setTextFont(appFont(12.5));
    hint->setLineHeight(1.4);
    hint->setColorToken(&AppTokens::mutedForeground);
    hint->setWordWrap(true);
    auto* body = new SettingsCardBody({settingsStack({new SettingsLabel(QStringLiteral("Sheet orientation")),
                                                      new SettingsChoiceGrid(m_orientation, 3), hint},
                                                     space::md),
                                       new SettingsNote(kSavedNote)});
    return new SectionCard(
        QStringLiteral("Character sheet"),
        QStringLiteral("Choose a stacked vertical layout or a wide horizontal layout on phones and tablets."),
        body);
}

QWidget* MobilePage::buildSwipeCard()
{
    m_swipeEnabled =
        checkItem(QStringLiteral("settings-swipe-enabled"), QStringLiteral("Enable swipe gestures"),
                  QStringLiteral("Turn off to disable all horizontal swipe navigation."),
                  [](const MobilePrefs& p, bool v) { return p.copyWith(v); });
    // Swipe right is the third argument and swipe left the second, the reverse of the order in
    // which the two items stand on the card.
    m_swipeRight =
        checkItem(QStringLiteral("settings-swipe-right"), QStringLiteral("Swipe right"),
                  QStringLiteral("Opens the main menu when closed, or closes the pins panel first."),
                  [](const MobilePrefs& p, bool v) { return p.copyWith({}, {}, v); });
    m_swipeLeft = checkItem(QStringLiteral("settings-swipe-left"), QStringLiteral("Swipe left"),
                            QStringLiteral("Opens pinned items when available, or closes open panels."),
                            [](const MobilePrefs& p, bool v) { return p.copyWith({}, v); });
    // The order matters to render, which selects index 0 for the default direction and index 1 for
    // the reversed one.
    m_direction = {
        choice(QStringLiteral("settings-swipe-default"), "arrow-left-right", QStringLiteral("Default"),
               QStringLiteral("Right opens menu \u00b7 left opens pins"),
               [](const MobilePrefs& p) { return p.copyWith({}, {}, {}, false); }),
        choice(QStringLiteral("settings-swipe-reversed"), "arrow-right-left", QStringLiteral("Reversed"),
               QStringLiteral("Left opens menu \u00b7 right opens pins"),
               [](const MobilePrefs& p) { return p.copyWith({}, {}, {}, true); }),
    };

    // Holds the controls that depend on swiping being on. The enabling item stays outside: render
    // disables this block when swiping is off, and an item inside it could then not be used to
    // turn swiping on again.
    m_swipeBlock = new QWidget;
    m_swipeBlock->setObjectName(QStringLiteral("settings-swipe-block"));
    auto* block = new QVBoxLayout(m_swipeBlock);
    block->setContentsMargins(0, 0, 0, 0);
    // The gaps differ from row to row, so the layout adds none and each is put in by hand.
    block->setSpacing(0);
    block->addWidget(m_swipeRight);
    block->addSpacing(space::lg);
    block->addWidget(m_swipeLeft);
    block->addSpacing(space::xl);
    block->addWidget(new SettingsLabel(QStringLiteral("Swipe direction")));
    block->addSpacing(space::md);
    block->addWidget(new SettingsChoiceGrid(m_direction, 2));
    // The opacity is set once and render just switches the effect on and off; while disabled, it
    // leaves the block drawn as usual. The block owns the effect once it is installed, so
    // replacing it would delete this one and leave m_dimming dangling.
    m_dimming = new QGraphicsOpacityEffect(m_swipeBlock);
    m_dimming->setOpacity(kDimmedOpacity);
    m_dimming->setEnabled(false);
    m_swipeBlock->setGraphicsEffect(m_dimming);

    auto* body = new SettingsCardBody({m_swipeEnabled, m_swipeBlock, new SettingsNote(kSavedNote)});
    return new SectionCard(
        QStringLiteral("Swipe navigation"),
        QStringLiteral("On mobile widths, swipe horizontally to open the sidebar or pinned-items "
                       "panel."),
        body);
}

// Setting m_lockScroll also tells render that this card exists.
QWidget* MobilePage::buildScrollCard()
{
    m_lockScroll =
        checkItem(QStringLiteral("settings-lock-scroll"), QStringLiteral("Lock page scroll"),
                  QStringLiteral("When the menu or pins panel is open, the page behind it cannot scroll. "
                                 "The panel itself can still scroll."),
                  [](const MobilePrefs& p, bool v) { return p.copyWith({}, {}, {}, {}, v); });
    return new SectionCard(QStringLiteral("Background scroll"),
                           QStringLiteral("Control whether the page behind an open panel can still move."),
                           new SettingsCardBody({m_lockScroll}));
}

// Sets each control from the stored preferences and writes nothing back, so it can run at any
// time, with one, two or three cards made.
void MobilePage::render()
{
    const MobilePrefs& prefs = m_container.read(mobilePrefsProvider).get();
    // The cards are compared with the normalized orientation, not with the raw stored text.
    const QString orientation = MobilePrefs::normalizeOrientation(prefs.sheetOrientation);
    for (qsizetype i = 0; i < m_orientation.size(); ++i)
        m_orientation[i]->setSelected(kOrientations[i] == orientation);
    // The cards still to come are set as they join.
    if (m_swipeBlock != nullptr) {
        // The null check on the block answers for all the swipe controls, because buildSwipeCard
        // creates them in one go. A control created elsewhere would need a check of its own.
        m_swipeEnabled->setValue(prefs.swipeEnabled);
        m_swipeRight->setValue(prefs.swipeRight);
        m_swipeLeft->setValue(prefs.swipeLeft);
        m_direction[0]->setSelected(!prefs.swipeReverse);
        m_direction[1]->setSelected(prefs.swipeReverse);
        // Off, the swipe controls keep showing what is stored but take no input.
        m_swipeBlock->setEnabled(prefs.swipeEnabled);
        // Opposite to the line above: with swiping off the block is disabled and the dimming is
        // on, with swiping on it is the other way round.
        m_dimming->setEnabled(!prefs.swipeEnabled);
    }
    if (m_lockScroll != nullptr)
        m_lockScroll->setValue(prefs.lockScroll);
}

} // namespace rurevuru

#include "moc_mobile_page.cpp"
