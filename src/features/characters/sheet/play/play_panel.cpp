/*
 * Runs the play panel: a header with a toggle and rest buttons over blocks for hit points, hit
 * dice, spell slots, spells and resources. The figures live in the sheet, while the panel holds
 * widgets and whether it is open. A button's handler changes the sheet and calls bump(), which
 * tells the owner through m_onChanged and then reloads the blocks with refresh(). The three lists
 * turn sheet data into rows, so makeLists has to run before the first refresh().
 */
#include "features/characters/sheet/play/play_panel.h"

#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/play/play_block.h"
#include "features/characters/sheet/play/spell_chip.h"
#include "router/location.h"
#include "theme/button_style.h"
#include "theme/icon_view.h"
#include "theme/icons.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"
#include "widgets/app_confirm.h"
#include "widgets/hairline.h"
#include "widgets/wrap_layout.h"

#include <QBoxLayout>
#include <QHash>
#include <QIntValidator>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSet>

namespace rurevuru {
namespace {

// Takes whole numbers from 0 to 999999. The field can still be empty, so readers must handle that;
// the validator is the field's child and goes with it.
QLineEdit* digitField(const QString& hint, const QString& name, int width)
{
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setPlaceholderText(hint);
    field->setProperty("size", QStringLiteral("small"));
    field->setFixedSize(width, 32);
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    field->setValidator(new QIntValidator(0, 999999, field));
    return field;
}

// The title area of the header: the whole of it flips the panel open or closed.
class HeaderToggle : public QAbstractButton
{
public:
    explicit HeaderToggle(QWidget* parent = nullptr) : QAbstractButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Paints nothing at rest; the tint appears only under the mouse or while pressed.
    void paintEvent(QPaintEvent*) override
    {
        if (!underMouse() && !isDown())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(tokensFor(this).muted, 0.6));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    // The tint depends on underMouse(), so entering and leaving must each ask for a repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
};

// The first number is what is left, not what is used: a maximum of 4 with 1 used gives "3 / 4".
QString slotLine(const SpellSlot& slot)
{
    return QStringLiteral("%1 / %2").arg(slot.max - slot.used).arg(slot.max);
}

} // namespace

PlayPanel::PlayPanel(SheetData& sheet, const Clock& clock, QString characterUuid,
                     std::function<void()> onChanged, std::function<void(const QString&)> navigate,
                     QWidget* parent)
    : AppCard(nullptr, QMargins(0, 0, 0, 0), parent), m_sheet(sheet), m_clock(clock),
      m_uuid(std::move(characterUuid)), m_onChanged(std::move(onChanged)), m_navigate(std::move(navigate))
{
    setObjectName(QStringLiteral("sheetPlayPanel"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    m_divider = new Hairline;
    column->addWidget(m_divider);

    // Holds everything that setExpanded hides, apart from the divider.
    m_blocks = new QWidget;
    auto* blocks = new QVBoxLayout(m_blocks);
    // placeTopBlocks subtracts these side margins as a fixed 32, so the two must change together.
    blocks->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    blocks->setSpacing(space::lgXl);
    // Starts stacked; placeTopBlocks picks the direction once the panel has a width.
    m_topRow = new QBoxLayout(QBoxLayout::TopToBottom);
    m_topRow->setSpacing(space::lg);
    m_hpBlock = new PlayBlock(QStringLiteral("Hit points"), buildHitPoints());
    m_hdBlock = new PlayBlock(QStringLiteral("Hit dice"), buildHitDice());
    m_topRow->addWidget(m_hpBlock, 1);
    m_topRow->addWidget(m_hdBlock, 1);
    blocks->addLayout(m_topRow);

    // The slot, chip and resource holders start without rows; the lists made below fill them on
    // refresh().
    auto* slotSet = new QWidget;
    auto* slotRows = new QVBoxLayout(slotSet);
    slotRows->setContentsMargins(0, 0, 0, 0);
    slotRows->setSpacing(space::md);
    m_slotsBlock = new PlayBlock(QStringLiteral("Spell slots"), slotSet);
    blocks->addWidget(m_slotsBlock);

    auto* chips = new QWidget;
    auto* chipColumn = new QVBoxLayout(chips);
    chipColumn->setContentsMargins(0, 0, 0, 0);
    chipColumn->setSpacing(space::sm);
    // Made without a widget because it is nested in chipColumn, which is already the layout of
    // chips.
    auto* chipRow = new WrapLayout(nullptr, space::md, space::md);
    chipColumn->addLayout(chipRow);
    chipColumn->addWidget(captionText(QStringLiteral("Tap to mark cast; clears on a long rest.")));
    m_chipsBlock = new PlayBlock(QStringLiteral("Spells cast today"), chips);
    blocks->addWidget(m_chipsBlock);

    auto* resources = new QWidget;
    auto* resourceRows = new QVBoxLayout(resources);
    resourceRows->setContentsMargins(0, 0, 0, 0);
    resourceRows->setSpacing(space::md);
    m_resourcesBlock = new PlayBlock(QStringLiteral("Resources"), resources);
    blocks->addWidget(m_resourcesBlock);
    column->addWidget(m_blocks);
    // The order matters: refresh() applies data to the lists that makeLists creates.
    makeLists(slotRows, chipRow, resourceRows);
    setChild(content);
    refresh();
}

PlayPanel::~PlayPanel() = default;

QWidget* PlayPanel::buildHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(space::xl, space::lg, space::lg, space::lg);
    row->setSpacing(space::md);

    auto* toggle = new HeaderToggle;
    toggle->setObjectName(QStringLiteral("playToggle"));
    auto* toggleRow = new QHBoxLayout(toggle);
    toggleRow->setContentsMargins(space::xs, space::xs, space::xs, space::xs);
    toggleRow->setSpacing(space::md);
    m_chevron = new IconView(IconId(IconName::chevronDown), 18);
    m_chevron->setColorToken(&AppTokens::mutedForeground);
    // Lets clicks and hovering pass through to the toggle beneath; the labels get the same below,
    // so the whole title area acts as one button.
    m_chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    toggleRow->addWidget(m_chevron, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(space::xxs);
    auto* title = new TextLabel(QStringLiteral("Play"), TextRole::TitleLarge);
    auto* line =
        captionText(QStringLiteral("Quick rests, HP, hit dice, spell slots, and resources for the table."));
    line->setTextRole(TextRole::BodySmall);
    for (QWidget* label : {static_cast<QWidget*>(title), static_cast<QWidget*>(line)}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        titles->addWidget(label);
    }
    toggleRow->addLayout(titles, 1);
    toggle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(toggle, &QAbstractButton::clicked, this, [this] { setExpanded(!m_expanded); });
    row->addWidget(toggle, 1);

    auto* buttons = new QWidget;
    auto* wrap = new WrapLayout(buttons, space::md, space::md);
    auto* actions = appButton(
        QStringLiteral("Actions"),
        {.size = ButtonSize::Small, .icon = IconId("swords"), .name = QStringLiteral("playActions")});
    auto* shortRest = appButton(QStringLiteral("Short rest"),
                                {.size = ButtonSize::Small, .name = QStringLiteral("playShortRest")});
    auto* longRest = appButton(QStringLiteral("Long rest"), {.variant = ButtonVariant::Filled,
                                                             .size = ButtonSize::Small,
                                                             .name = QStringLiteral("playLongRest")});
    wrap->addWidget(actions);
    wrap->addWidget(shortRest);
    wrap->addWidget(longRest);
    // m_navigate is called without a check, so the panel must be given one. The location is built
    // at the time of the click.
    connect(actions, &QPushButton::clicked, this, [this] { m_navigate(actionGuildLocation(m_uuid)); });
    connect(shortRest, &QPushButton::clicked, this, [this] { rest(false); });
    connect(longRest, &QPushButton::clicked, this, [this] { rest(true); });
    row->addWidget(buttons, 0, Qt::AlignVCenter);
    return header;
}

// The −1 button calls adjustHpBy while "Dmg" calls applyDamage; +1 and "Heal" share heal(). None
// of these results is checked, so each call is followed by bump().
QWidget* PlayPanel::buildHitPoints()
{
    auto* body = new QWidget;
    auto* row = new WrapLayout(body, space::md, space::md);
    auto* minus = appButton(QStringLiteral("\u22121"),
                            {.size = ButtonSize::Small, .name = QStringLiteral("playHpMinus")});
    auto* plus =
        appButton(QStringLiteral("+1"), {.size = ButtonSize::Small, .name = QStringLiteral("playHpPlus")});
    m_amount = digitField(QStringLiteral("#"), QStringLiteral("playAmount"), 64);
    auto* damage =
        appButton(QStringLiteral("Dmg"), {.size = ButtonSize::Small, .name = QStringLiteral("playDamage")});
    auto* heal =
        appButton(QStringLiteral("Heal"), {.size = ButtonSize::Small, .name = QStringLiteral("playHeal")});
    for (QWidget* widget :
         {static_cast<QWidget*>(minus), static_cast<QWidget*>(plus), static_cast<QWidget*>(m_amount),
          static_cast<QWidget*>(damage), static_cast<QWidget*>(heal)})
        row->addWidget(widget);
    connect(minus, &QPushButton::clicked, this, [this] {
        m_sheet.adjustHpBy(-1);
        bump();
    });
    connect(plus, &QPushButton::clicked, this, [this] {
        m_sheet.heal(1);
        bump();
    });
    // A blank or zero amount does nothing. The number stays in the field afterwards, so a second
    // click applies it again.
    connect(damage, &QPushButton::clicked, this, [this] {
        if (const int value = amount(); value > 0) {
            m_sheet.applyDamage(value);
            bump();
        }
    });
    connect(heal, &QPushButton::clicked, this, [this] {
        if (const int value = amount(); value > 0) {
            m_sheet.heal(value);
            bump();
        }
    });
    return body;
}

QWidget* PlayPanel::buildHitDice()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::sm);
    auto* row = new WrapLayout(nullptr, space::md, space::md);
    m_hitDie = digitField(QStringLiteral("HP"), QStringLiteral("playHitDieHp"), 72);
    m_spendDie = appButton(QStringLiteral("Spend die"),
                           {.size = ButtonSize::Small, .name = QStringLiteral("playSpendDie")});
    row->addWidget(m_hitDie);
    row->addWidget(m_spendDie);
    column->addLayout(row);
    column->addWidget(captionText(QStringLiteral("Leave HP blank to use average die + CON.")));
    connect(m_spendDie, &QPushButton::clicked, this, [this] {
        const QString text = m_hitDie->text().trimmed();
        // An empty optional means that no number was given, which differs from a typed 0. A field
        // with "7" passes 7; a blank one leaves the choice to the sheet.
        std::optional<int> given;
        if (!text.isEmpty())
            given = text.toInt();
        // Cleared once the text has been read, whether or not a die can be spent, and before
        // bump(), after which the panel may no longer exist.
        m_hitDie->clear();
        if (m_sheet.spendHitDie(given, m_clock))
            bump();
    });
    return body;
}

// Returns 0 for a blank or unreadable field, which is why callers act only on values above 0.
int PlayPanel::amount() const
{
    bool ok = false;
    const int value = m_amount->text().trimmed().toInt(&ok);
    return ok ? value : 0;
}

// Serves both rest buttons. Nothing is changed until the question is confirmed.
void PlayPanel::rest(bool longRest)
{
    const QString question = longRest
                                 ? QStringLiteral("Take a long rest? HP, slots, and rest resources reset.")
                                 : QStringLiteral("Take a short rest? Short-rest resources refill.");
    // The answer may come after the panel is gone, so the callback checks this pointer before it
    // touches the sheet through it.
    QPointer<PlayPanel> self(this);
    showAppConfirm(this, question, [self, longRest](bool ok) {
        if (!ok || self.isNull())
            return;
        if (longRest)
            self->m_sheet.longRest(self->m_clock);
        else
            self->m_sheet.shortRest(self->m_clock);
        self->bump();
    });
}

// The common end of each edit: tells the owner first, then shows the new figures. Call it last in
// a handler, since the panel may be destroyed by the time it returns.
void PlayPanel::bump()
{
    // The owner's callback may delete this panel, for example by rebuilding the page, so the
    // pointer is taken before the call and refresh() runs only if the panel is still there.
    QPointer<PlayPanel> self(this);
    m_onChanged();
    if (self)
        refresh();
}

// Trackers come in two forms, one storing what is left ("current") and one storing what is spent
// ("used"). A maximum of 3 with 1 used and reset "short" gives "2 / 3 · Short rest".
QString PlayPanel::resourceLine(const Json& tracker)
{
    const int maximum = sheet::readInt(sheet::at(tracker, "max"), 0);
    int current = 0;
    // The presence of "current" decides, not its value: a stored 0 shows as 0, and "used" is
    // ignored when both are there.
    if (tracker.is_object() && tracker.contains("current"))
        current = sheet::readInt(tracker["current"], 0);
    else
        current = maximum - sheet::readInt(sheet::at(tracker, "used"), 0);
    // Values other than "short" and "long", a missing one included, end up as "Manual".
    const QString reset = sheet::readText(sheet::at(tracker, "reset"), QStringLiteral("none"));
    QString label = QStringLiteral("Manual");
    if (reset == QLatin1String("short"))
        label = QStringLiteral("Short rest");
    else if (reset == QLatin1String("long"))
        label = QStringLiteral("Long rest");
    return QStringLiteral("%1 / %2 \u00B7 %3").arg(current).arg(maximum).arg(label);
}

// The uuid is trimmed before it becomes the id parameter; a blank one gives the bare path without
// a query.
QString PlayPanel::actionGuildLocation(const QString& characterUuid)
{
    Location location;
    location.path = QStringLiteral("/characters/action-guild");
    const QString id = characterUuid.trimmed();
    if (!id.isEmpty())
        location.query.append({QStringLiteral("id"), id});
    return location.toString();
}

// Only shows or hides. refresh() doesn't look at m_expanded, so the blocks stay current while
// closed and opening needs no reload.
void PlayPanel::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_chevron->setIcon(IconId(expanded ? IconName::chevronDown : IconName::chevronRight));
    m_divider->setVisible(expanded);
    m_blocks->setVisible(expanded);
}

// Read from the layout itself, so there is no second flag to keep in step.
bool PlayPanel::topBlocksSideBySide() const
{
    return m_topRow->direction() == QBoxLayout::LeftToRight;
}

void PlayPanel::resizeEvent(QResizeEvent* event)
{
    AppCard::resizeEvent(event);
    placeTopBlocks();
}

// Puts hit points and hit dice side by side once the inner width reaches kSideBySideWidth, and
// stacks them below that. It runs on each resize, after the base class has handled the event.
void PlayPanel::placeTopBlocks()
{
    // The blocks' column is the card's box less 16 at each side.
    const int available = cardRect().width() - 32;
    const auto direction = available >= kSideBySideWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Setting the direction makes the layout start over, so it is done only on a real change.
    if (m_topRow->direction() != direction)
        m_topRow->setDirection(direction);
}

// Reads the figures afresh from the sheet. It runs at construction and from bump(), so a change
// made to the sheet elsewhere isn't shown until one of its callers runs again.
void PlayPanel::refresh()
{
    QString hp = QStringLiteral("%1 / %2").arg(m_sheet.hp()).arg(m_sheet.maxHp());
    // Temporary points are added only from 1 up: 12 of 20 with 5 temporary reads "12 / 20 (+5
    // temp)", and with none "12 / 20".
    if (m_sheet.tempHp() >= 1)
        hp += QStringLiteral(" (+%1 temp)").arg(m_sheet.tempHp());
    m_hpBlock->setValue(hp);
    m_hdBlock->setValue(QStringLiteral("%1 / %2  %3")
                            .arg(m_sheet.hitDiceLeft())
                            .arg(m_sheet.hitDiceMax())
                            .arg(m_sheet.hitDiceType()));
    // With no dice left the button is off, so spending can't be tried.
    m_spendDie->setEnabled(m_sheet.hitDiceLeft() > 0);
    refreshSlots();
    refreshChips();
    refreshResources();
}

// Builds the parts that stay fixed for a level; showSlot fills in the rest. The object names are
// the link between the two, so a name changed here must change there as well.
QWidget* PlayPanel::makeSlotRow(int level)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("playSlot_%1").arg(level));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    auto* name = new TextLabel(QStringLiteral("L%1").arg(level), TextRole::BodyMedium);
    name->setTextFont(roleFont(TypeRole::DetailStrong));
    name->setFixedWidth(28);
    auto* left = new TextLabel(QString(), TextRole::BodyMedium);
    left->setObjectName(QStringLiteral("playSlotLeft"));
    left->setTextFont(roleFont(TypeRole::Detail));
    left->setColorToken(&AppTokens::mutedForeground);
    auto* cast = appButton(QStringLiteral("Cast"),
                           {.size = ButtonSize::Small, .name = QStringLiteral("playCast_%1").arg(level)});
    auto* restore = appButton(QStringLiteral("+1"), {.variant = ButtonVariant::Text,
                                                     .size = ButtonSize::Small,
                                                     .name = QStringLiteral("playRestore_%1").arg(level)});
    line->addWidget(name);
    line->addWidget(left, 1);
    line->addWidget(cast);
    line->addSpacing(space::sm);
    line->addWidget(restore);
    // Only the level is captured, because the counts change while the row lives on. The flag is
    // true for casting and false for giving a slot back, and the panel is reloaded only if the
    // sheet reports a change.
    connect(cast, &QPushButton::clicked, this, [this, level] {
        if (m_sheet.adjustSpellSlot(level, true))
            bump();
    });
    connect(restore, &QPushButton::clicked, this, [this, level] {
        if (m_sheet.adjustSpellSlot(level, false))
            bump();
    });
    return row;
}

// Finds the row's parts by name and uses them unchecked, so the row must come from makeSlotRow for
// the same level. With 4 of 4 used it shows "0 / 4", turns "Cast" off and leaves "+1" on.
void PlayPanel::showSlot(QWidget* row, const ShownSlot& shown)
{
    const SpellSlot& slot = shown.slot;
    row->findChild<TextLabel*>(QStringLiteral("playSlotLeft"))->setText(slotLine(slot));
    row->findChild<QPushButton*>(QStringLiteral("playCast_%1").arg(shown.level))
        ->setEnabled(slot.used < slot.max);
    row->findChild<QPushButton*>(QStringLiteral("playRestore_%1").arg(shown.level))
        ->setEnabled(slot.used > 0);
}

// The index is both part of the button names and the tracker's place in the sheet's list. Name and
// value stay empty until showResource sets them.
QWidget* PlayPanel::makeResourceRow(int index)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("playResource_%1").arg(index));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    auto* name = new TextLabel(QString(), TextRole::BodyMedium);
    name->setObjectName(QStringLiteral("playResourceName"));
    name->setTextFont(roleFont(TypeRole::DetailStrong));
    auto* value = new TextLabel(QString(), TextRole::BodyMedium);
    value->setObjectName(QStringLiteral("playResourceLine"));
    value->setTextFont(roleFont(TypeRole::Detail));
    value->setColorToken(&AppTokens::mutedForeground);
    auto* minus =
        appButton(QStringLiteral("\u22121"),
                  {.size = ButtonSize::Small, .name = QStringLiteral("playResourceMinus_%1").arg(index)});
    auto* plus = appButton(QStringLiteral("+1"), {.variant = ButtonVariant::Text,
                                                  .size = ButtonSize::Small,
                                                  .name = QStringLiteral("playResourcePlus_%1").arg(index)});
    line->addWidget(name, 1);
    line->addWidget(value);
    line->addSpacing(space::md);
    line->addWidget(minus);
    line->addSpacing(space::sm);
    line->addWidget(plus);
    // The handlers keep the position, not the tracker, so the row acts on whatever stands at that
    // place at the time of the click.
    connect(minus, &QPushButton::clicked, this, [this, index] {
        if (m_sheet.adjustResource(index, -1))
            bump();
    });
    connect(plus, &QPushButton::clicked, this, [this, index] {
        if (m_sheet.adjustResource(index, 1))
            bump();
    });
    return row;
}

// A missing or blank name shows as "Resource". It fills labels only; unlike slot buttons, −1 and
// +1 aren't switched on or off here.
void PlayPanel::showResource(QWidget* row, const Json& tracker)
{
    const QString name = sheet::readText(sheet::at(tracker, "name")).trimmed();
    row->findChild<TextLabel*>(QStringLiteral("playResourceName"))
        ->setText(name.isEmpty() ? QStringLiteral("Resource") : name);
    row->findChild<TextLabel*>(QStringLiteral("playResourceLine"))->setText(resourceLine(tracker));
}

// Gives each list its recipe: how to key an item, make its row and update it. Slot rows are keyed
// by level because their handlers are bound to that level.
void PlayPanel::makeLists(QVBoxLayout* slotRows, WrapLayout* chipRow, QVBoxLayout* resourceRows)
{
    m_slots = std::make_unique<KeyedRowList<ShownSlot>>(
        slotRows, KeyedRowList<ShownSlot>::Recipe{
                      .key = [](const ShownSlot& shown) { return QString::number(shown.level); },
                      .make = [this](const ShownSlot& shown, int) { return makeSlotRow(shown.level); },
                      .update = [this](QWidget* row, const ShownSlot& shown) { showSlot(row, shown); },
                      .leave = {},
                      .same = {},
                  });
    m_chips = std::make_unique<KeyedRowList<ShownChip, SpellChip>>(
        chipRow, KeyedRowList<ShownChip, SpellChip>::Recipe{
                     .key = [](const ShownChip& shown) { return shown.key; },
                     .make =
                         [this](const ShownChip& shown, int) {
                             auto* chip = new SpellChip(shown.label);
                             chip->setObjectName(QStringLiteral("playSpellChip"));
                             // The label is copied because the item belongs to a vector local to
                             // refreshChips, gone long before a click. The key starts with the
                             // label, so a chip's key and its handler speak of the same spell.
                             connect(chip, &QAbstractButton::clicked, this, [this, label = shown.label] {
                                 if (m_sheet.toggleSpellCast(label))
                                     bump();
                             });
                             return chip;
                         },
                     .update = [](SpellChip* chip, const ShownChip& shown) { chip->setCast(shown.cast); },
                     .leave = {},
                     .same = {},
                 });
    // Trackers have no identity of their own: a row belongs to its place in the list.
    m_resources = std::make_unique<KeyedRowList<Json>>(
        resourceRows, KeyedRowList<Json>::Recipe{
                          .key = {},
                          .make = [this](const Json&, int position) { return makeResourceRow(position); },
                          .update = [this](QWidget* row, const Json& tracker) { showResource(row, tracker); },
                          .leave = {},
                          .same = {},
                      });
}

// Shows a row for each slot level the sheet reports as active, and hides the whole block when
// there is none.
void PlayPanel::refreshSlots()
{
    std::vector<ShownSlot> shown;
    for (const auto& [level, slot] : m_sheet.activeSpellSlots())
        shown.push_back({level, slot});
    m_slots->apply(shown);
    m_slotsBlock->setVisible(!m_slots->isEmpty());
}

void PlayPanel::refreshChips()
{
    // Names are compared trimmed and in lower case, so a stored " Fire Bolt" marks the known spell
    // "fire bolt" as cast.
    QSet<QString> cast;
    for (const QString& entry : m_sheet.castSpellsToday())
        cast.insert(entry.trimmed().toLower());
    std::vector<ShownChip> shown;
    // Counts how often a label has come up, starting from 0, to keep the keys distinct: "Light"
    // twice gives "Light#0" and "Light#1". Both look up the same cast entry, so they are marked
    // together.
    QHash<QString, int> seen;
    for (const QString& label : m_sheet.knownSpells()) {
        // A spell known twice shows twice.
        const QString key = label + QLatin1Char('#') + QString::number(seen[label]++);
        shown.push_back({key, label, cast.contains(label.trimmed().toLower())});
    }
    m_chips->apply(shown);
    m_chipsBlock->setVisible(!m_chips->isEmpty());
}

// Passes the trackers in the sheet's own order, because a row's position is the index given to
// adjustResource. Sorting or filtering them here would make the buttons change the wrong tracker.
void PlayPanel::refreshResources()
{
    m_resources->apply(m_sheet.resourceTrackers());
    m_resourcesBlock->setVisible(!m_resources->isEmpty());
}

} // namespace rurevuru

#include "moc_play_panel.cpp"
