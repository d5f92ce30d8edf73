/*
 * Shows the appearance choices on one card and passes each of them to its preference's controller.
 * Control runs in a circle: a click or Enter goes through write to the controller, the watches set
 * in the constructor notice the change, and render reads the preferences back and marks the
 * matching cards and swatches. The click handlers therefore mark nothing themselves. The theme
 * group is built with the page, and the other three come from makeNextPart and join the card in
 * placePart. Until then their pointers are null and their lists empty, which render and syncHex
 * allow for.
 */
#include "features/settings/appearance_page.h"

#include "features/settings/custom_color_picker.h"
#include "features/settings/settings_card_body.h"
#include "features/settings/settings_choice_card.h"
#include "features/settings/settings_choice_grid.h"
#include "features/settings/settings_text.h"
#include "features/settings/theme_swatch.h"
#include "state/preference_controllers.h"
#include "state/preference_providers.h"
#include "state/state_container.h"
#include "state/theme_hex.h"
#include "theme/box_shadow_painter.h"
#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "ui/write_failure.h"
#include "widgets/app_button.h"
#include "widgets/app_text_field.h"
#include "widgets/section_card.h"
#include "widgets/wrap_layout.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

const QString kAppliesNote = QStringLiteral("Changes apply immediately and are saved on this device.");
constexpr int kCustomSwatchSize = 40;
constexpr int kCustomSwatchRadius = 8;
constexpr int kHexFieldWidth = 120;
const QColor kFallbackAccent = QColor(0x25, 0x25, 0x25);

// The current accent as a rounded square; a click opens the picker.
class CustomSwatch : public QAbstractButton
{
public:
    CustomSwatch()
    {
        setFixedSize(kCustomSwatchSize, kCustomSwatchSize);
        setCursor(Qt::PointingHandCursor);
        // Tab reaches the swatch, but a mouse click does not take the focus away from where it
        // was.
        setFocusPolicy(Qt::TabFocus);
        setToolTip(QStringLiteral("Custom theme color"));
        // The square has no text of its own, so a screen reader gets the tooltip's words.
        setAccessibleName(toolTip());
    }

    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour)
    {
        // render passes the accent on every preference change, and most of these leave it the
        // same; the test spares the repaint.
        if (colour == m_colour)
            return;
        m_colour = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The border colour is looked up at each paint, so a repaint after a theme change uses the
        // new tokens.
        paintRoundedBox(painter, QRectF(rect()), kCustomSwatchRadius, m_colour, tokensFor(this).border);
    }

private:
    QColor m_colour = kFallbackAccent;
};

// A caption, 8 of space, then its controls.
QWidget* group(const QString& caption, QList<QWidget*> controls)
{
    controls.prepend(new SettingsLabel(caption));
    return settingsStack(controls, space::md);
}

} // namespace

const QList<AccentPreset>& accentPresets()
{
    // The hex texts are in lower case because render lowers the stored accent and compares it with
    // the swatch's hex as that stands. The list is built once, on the first call.
    static const QList<AccentPreset> presets = {
        {QString(), QStringLiteral("Default")},
        {QStringLiteral("#0f766e"), QStringLiteral("Teal")},
        {QStringLiteral("#1d4ed8"), QStringLiteral("Blue")},
        {QStringLiteral("#166534"), QStringLiteral("Forest")},
        {QStringLiteral("#9a3412"), QStringLiteral("Ember")},
        {QStringLiteral("#9f1239"), QStringLiteral("Rose")},
        {QStringLiteral("#334155"), QStringLiteral("Slate")},
    };
    return presets;
}

AppearancePage::AppearancePage(StateContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container)
{
    m_body = new SettingsCardBody({buildThemeGroup()});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new SectionCard(QStringLiteral("Appearance"), kAppliesNote, m_body));

    m_container.watch(themeModeProvider, this, [this] { render(); });
    m_container.watch(sidebarCollapsedProvider, this, [this] { render(); });
    m_container.watch(playModeProvider, this, [this] { render(); });
    // Only a change of accent touches the hex field, so switching the theme or the sidebar does
    // not overwrite a half-typed colour.
    m_container.watch(themeColorProvider, this, [this] {
        syncHex();
        render();
    });
    // At this point syncHex returns at once, as the hex field comes with a later group, and render
    // sets the theme cards alone.
    syncHex();
    render();
}

QWidget* AppearancePage::makeNextPart()
{
    QWidget* part = nullptr;
    // The count moves on only after a group was built; past the last one the function returns
    // before the increment, so further calls keep giving null.
    switch (m_partsMade) {
    case 0:
        part = buildColourGroup();
        break;
    case 1:
        part = buildSidebarGroup();
        break;
    case 2:
        // The card's closing note comes with its last group, so that it only ever stands last.
        part = settingsStack({buildSheetGroup(), new SettingsNote(kAppliesNote)}, SettingsCardBody::kGap);
        break;
    default:
        return nullptr;
    }
    ++m_partsMade;
    return part;
}

void AppearancePage::placePart(QWidget* part)
{
    // The last Tab stop goes in and the new one comes back, so each group continues the Tab order
    // where the one before it ended. Groups must be placed in the order they were made.
    m_lastStop = m_body->addPart(this, m_lastStop, part);
    // What was chosen while the group came shows as it joins.
    syncHex();
    render();
}

QColor AppearancePage::accentColour(const QString& accent)
{
    const std::optional<std::uint32_t> argb = parseThemeHex(accent);
    return argb ? QColor::fromRgba(*argb) : kFallbackAccent;
}

std::optional<QString> AppearancePage::syncedHexText(const QString& fieldText, const QString& accent)
{
    // An empty field shows its hint "Default", so the default accent needs the text cleared,
    // unless it is empty already.
    if (accent.isEmpty())
        return fieldText.isEmpty() ? std::nullopt : std::optional<QString>(QString());
    // The accent goes through accentColour first, so one that cannot be read shows the fallback's
    // hex. With accent "#1d4ed8", a field reading "#1D4ED8" is left alone, while "#1d4e" is
    // replaced.
    const QString hex = themeHexOf(accentColour(accent).rgba());
    return fieldText.toLower() == hex ? std::nullopt : std::optional<QString>(hex);
}

std::optional<QString> AppearancePage::hexToApply(const QString& fieldText)
{
    const QString trimmed = fieldText.trimmed();
    // Spaces alone count as empty and so ask for a reset. An empty text and no value are different
    // answers: the first resets the accent, the second is refused by applyHex.
    if (trimmed.isEmpty())
        return QString();
    return normalizeThemeHex(trimmed);
}

SettingsChoiceCard* AppearancePage::card(const QString& name, const char* icon, const QString& title,
                                         const QString& subtitle, const std::function<void()>& change)
{
    auto* choice = new SettingsChoiceCard(IconId(icon), title, subtitle);
    choice->setObjectName(name);
    // The change is captured by copy because it runs at a later click, long after the caller's
    // closure is gone.
    connect(choice, &SettingsChoiceCard::clicked, this, [this, change] { write(change); });
    return choice;
}

void AppearancePage::write(const std::function<void()>& change)
{
    // The card, swatch, hex, reset and picker handlers all store through this one call, so a
    // failed write is reported the same way for each of them.
    runWrite(this, WriteFailure::snackBar(), change);
}

QWidget* AppearancePage::buildThemeGroup()
{
    // Makes the change for one card; the mode is captured by value, so each card keeps its own.
    // The cards must stay in the order light, dark, system, as render pairs them with its modes by
    // position.
    auto mode = [this](ThemeMode m) { return [this, m] { m_container.read(themeModeProvider).setMode(m); }; };
    m_themeCards = {
        card(QStringLiteral("settings-theme-light"), "sun", QStringLiteral("Light"),
             QStringLiteral("Bright sheets and forms"), mode(ThemeMode::light)),
        card(QStringLiteral("settings-theme-dark"), "moon", QStringLiteral("Dark"),
             QStringLiteral("Low-light table sessions"), mode(ThemeMode::dark)),
        card(QStringLiteral("settings-theme-system"), "monitor", QStringLiteral("System"),
             QStringLiteral("Match your device"), mode(ThemeMode::system)),
    };
    return group(QStringLiteral("Theme"), {new SettingsChoiceGrid(m_themeCards, 3)});
}

QWidget* AppearancePage::buildColourGroup()
{
    // The swatches keep room for their ring, which already sets them 8 apart.
    auto* presets = new QWidget;
    auto* presetRow = new WrapLayout(presets, 0, 0);
    // The negative margin moves the row left by the ring's room, so that the first swatch itself,
    // and not its unseen ring, lines up with the controls below.
    presetRow->setContentsMargins(-ThemeSwatch::kRingRoom, 0, 0, 0);
    for (const AccentPreset& preset : accentPresets()) {
        auto* swatch = new ThemeSwatch(preset.hex, preset.label);
        // The name comes from the label in lower case, for instance "settings-accent-teal", so
        // changing a label also changes the object name.
        swatch->setObjectName(QStringLiteral("settings-accent-") + preset.label.toLower());
        const QString hex = preset.hex;
        connect(swatch, &QAbstractButton::clicked, this,
                [this, hex] { write([this, &hex] { m_container.read(themeColorProvider).setHex(hex); }); });
        presetRow->addWidget(swatch);
        m_swatches.append(swatch);
    }

    auto* custom = new CustomSwatch;
    custom->setObjectName(QStringLiteral("settings-accent-custom"));
    // Kept as a plain QWidget pointer, since CustomSwatch is known only inside this source file.
    // render casts it back, so nothing but a CustomSwatch may be stored here.
    m_customSwatch = custom;
    connect(custom, &QAbstractButton::clicked, this, &AppearancePage::pickCustomColor);
    AppTextFieldOptions hexOptions;
    hexOptions.hint = QStringLiteral("Default");
    m_hex = new AppTextField(hexOptions);
    m_hex->setObjectName(QStringLiteral("settings-accent-hex"));
    m_hex->setFixedWidth(kHexFieldWidth);
    m_hex->lineEdit()->setAccessibleName(QStringLiteral("Theme color hex"));
    // Typing alone changes nothing; the text is looked at when the field is submitted.
    connect(m_hex, &AppTextField::submitted, this, &AppearancePage::applyHex);
    QPushButton* reset =
        appButton(QStringLiteral("Reset"),
                  {.size = ButtonSize::Small, .name = QStringLiteral("settings-accent-reset")});
    connect(reset, &QPushButton::clicked, this,
            [this] { write([this] { m_container.read(themeColorProvider).reset(); }); });
    auto* customRow = new QWidget;
    auto* customLine = new WrapLayout(customRow, space::md, space::md);
    customLine->setContentsMargins(0, 0, 0, 0);
    customLine->setLineAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    customLine->addWidget(custom);
    customLine->addWidget(m_hex);
    customLine->addWidget(reset);

    auto* colour = new QWidget;
    auto* column = new QVBoxLayout(colour);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(presets);
    // The swatches already bring the ring's room below them, so it is taken off the gap to keep
    // the visible distance at space::lg.
    column->addSpacing(space::lg - ThemeSwatch::kRingRoom);
    column->addWidget(customRow);
    column->addSpacing(space::md);
    column->addWidget(
        new SettingsNote(QStringLiteral("Colors primary buttons, focus rings, and sidebar accents.")));
    return group(QStringLiteral("Theme color"), {colour});
}

QWidget* AppearancePage::buildSidebarGroup()
{
    // Takes the state a card stands for and gives back the change that sets it. Expanded has to
    // stay first and collapsed second, because render takes position 1 as the collapsed card.
    auto collapse = [this](bool c) {
        return [this, c] { m_container.read(sidebarCollapsedProvider).setCollapsed(c); };
    };
    m_sidebarCards = {
        card(QStringLiteral("settings-sidebar-expanded"), "panel-left-open", QStringLiteral("Expanded"),
             QStringLiteral("Show labels by default"), collapse(false)),
        card(QStringLiteral("settings-sidebar-collapsed"), "panel-left-close", QStringLiteral("Collapsed"),
             QStringLiteral("Icon rail until you expand"), collapse(true)),
    };
    return group(QStringLiteral("Desktop sidebar"), {new SettingsChoiceGrid(m_sidebarCards, 3)});
}

QWidget* AppearancePage::buildSheetGroup()
{
    auto play = [this](bool on) { return [this, on] { m_container.read(playModeProvider).setEnabled(on); }; };
    // The full sheet comes first and play mode second; render relies on position 1 being play
    // mode.
    m_sheetCards = {
        card(QStringLiteral("settings-sheet-full"), "file-text", QStringLiteral("Full sheet"),
             QStringLiteral("All sections in your layout order"), play(false)),
        card(QStringLiteral("settings-sheet-play"), "swords", QStringLiteral("Play mode"),
             QStringLiteral("Larger taps, sticky Play, combat-first"), play(true)),
    };
    return group(QStringLiteral("Character sheet"),
                 {new SettingsChoiceGrid(m_sheetCards, 3),
                  new SettingsNote(QStringLiteral("Also available as a toggle on character sheet view."))});
}

void AppearancePage::applyHex()
{
    const std::optional<QString> hex = hexToApply(m_hex->text());
    // A text that is not a colour is dropped without a write, and the field goes back to the
    // current accent, or to empty when the accent is the default.
    if (!hex) {
        syncHex();
        return;
    }
    write([this, &hex] {
        ThemeColorController& controller = m_container.read(themeColorProvider);
        if (hex->isEmpty())
            controller.reset();
        else
            controller.setHex(*hex);
    });
}

void AppearancePage::syncHex()
{
    // The accent can change before the colour group is built; placePart calls this again once the
    // field exists.
    if (m_hex == nullptr)
        return;
    const std::optional<QString> text =
        syncedHexText(m_hex->text(), m_container.read(themeColorProvider).get());
    // The text is set only when it has to differ, which leaves the cursor and the typed capitals
    // alone.
    if (text)
        m_hex->setText(*text);
}

void AppearancePage::pickCustomColor()
{
    // The picker answers through a callback, and the page may be gone by then; the guarded pointer
    // shows this. The call below needs its full qualification because this method hides the free
    // function of the same name.
    QPointer<AppearancePage> page(this);
    ::rurevuru::pickCustomColor(
        this, accentColour(m_container.read(themeColorProvider).get()), [page](std::optional<QColor> colour) {
            // No colour means that nothing was chosen, and the accent stays as it was.
            if (!colour || !page)
                return;
            const QString hex = themeHexOf(colour->rgba());
            page->write([&page, &hex] { page->m_container.read(themeColorProvider).setHex(hex); });
        });
}

void AppearancePage::render()
{
    const ThemeMode mode = m_container.read(themeModeProvider).get();
    // Must follow the order in which buildThemeGroup made its cards, since the two lists are
    // matched by index.
    const QList<ThemeMode> modes = {ThemeMode::light, ThemeMode::dark, ThemeMode::system};
    for (qsizetype i = 0; i < m_themeCards.size(); ++i)
        m_themeCards[i]->setSelected(modes[i] == mode);
    const QString accent = m_container.read(themeColorProvider).get();
    // The default swatch, whose hex is empty, is marked only for an empty accent. An accent
    // outside the presets, such as "#123456", marks no swatch and shows in the custom square
    // alone.
    for (ThemeSwatch* swatch : std::as_const(m_swatches))
        swatch->setSelected(swatch->hex().isEmpty() ? accent.isEmpty() : accent.toLower() == swatch->hex());
    if (m_customSwatch != nullptr)
        static_cast<CustomSwatch*>(m_customSwatch)->setColour(accentColour(accent));
    // The groups still to come are set as they join.
    const bool collapsed = m_container.read(sidebarCollapsedProvider).get();
    // Position 1 is the collapsed card. With collapsed false, position 0 compares false with false
    // and is marked, while position 1 compares false with true and is not; exactly one card is
    // marked either way.
    for (qsizetype i = 0; i < m_sidebarCards.size(); ++i)
        m_sidebarCards[i]->setSelected(collapsed == (i == 1));
    const bool play = m_container.read(playModeProvider).get();
    // Works like the sidebar pair: play mode on marks position 1, off marks position 0. Before the
    // group is built the list is empty and the loop does nothing.
    for (qsizetype i = 0; i < m_sheetCards.size(); ++i)
        m_sheetCards[i]->setSelected(play == (i == 1));
}

} // namespace rurevuru

#include "moc_appearance_page.cpp"
