/*
 * Builds a chart of a turn once, in the constructor, from the sheet's weapons, its spells and two
 * spell numbers. The node and chip helpers make the boxes and pills and connect their clicks to
 * the stored callback with a step id; a chip adds the text that was picked, a box passes no pick.
 * The row and column builders combine these, and the constructor stacks the results in one
 * vertical layout. After that only the width matters: resizeEvent hands it to fitColumns, which
 * turns the layout shared by the three columns between stacked and side by side.
 */
#include "features/characters/turn_flow/chart_view.h"

#include "features/characters/turn_flow/chart_col.h"
#include "features/characters/turn_flow/flow_arrow.h"
#include "features/characters/turn_flow/flow_node.h"
#include "features/characters/turn_flow/pick_chip.h"
#include "features/characters/turn_flow/turn_flow_tables.h"
#include "theme/app_theme.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/wrap_layout.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace rurevuru {

namespace {

// Some of the labels hold characters beyond ASCII, such as the long dash and the curly apostrophe,
// so the literals are decoded as UTF-8.
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The small bold labels between the rows ("No", "Yes—am I attacking?").
TextLabel* smallLabel(const QString& label)
{
    auto* caption = new TextLabel(label, TextRole::LabelSmall);
    QFont font = roleFont(TypeRole::CaptionBold);
    font.setWeight(QFont::Bold);
    caption->setTextFont(font);
    caption->setColorToken(&AppTokens::mutedForeground);
    caption->setWordWrap(true);
    return caption;
}

// Shared by the weapon and spell columns, where it marks the chips below it as taken from the
// sheet.
TextLabel* sheetCaption()
{
    auto* caption = new TextLabel(QStringLiteral("THIS SHEET"), TextRole::LabelSmall);
    // Small, bold and widely spaced: the overline role, bolder and spread further.
    caption->setTextFont(appFont(11, 700, 0.8));
    caption->setColorToken(&AppTokens::mutedForeground);
    return caption;
}

// The children come without a parent; adding them to the layout hands them to the row. They are
// placed in list order, so the caller's list is also the reading order.
QWidget* wrapRow(const QList<QWidget*>& children, const QString& name = {})
{
    auto* row = new QWidget;
    row->setObjectName(name);
    auto* layout = new WrapLayout(row, space::md, space::md);
    layout->setLineAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (QWidget* child : children)
        layout->addWidget(child);
    return row;
}

} // namespace

// The callback is moved into its member before any box is built, and the click handlers reach it
// through this. It must be callable, as a click invokes it without a check.
ChartView::ChartView(const QStringList& weapons, const QStringList& spells, int spellAtk, int spellDc,
                     OpenGuide onOpenGuide, QWidget* parent)
    : QWidget(parent), m_onOpenGuide(std::move(onOpenGuide))
{
    setObjectName(QStringLiteral("flowChart"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::lg);
    column->addWidget(openingRow());
    column->addWidget(endRow());
    column->addWidget(smallLabel(text("Yes—am I attacking?")));
    // Starts stacked and without a parent; addLayout below ties it and its columns to this widget.
    // The first resize event then picks the direction that suits the real width.
    m_columnsLayout = new QBoxLayout(QBoxLayout::TopToBottom);
    m_columnsLayout->setSpacing(space::lg);
    // This order is the one on screen, left to right or top to bottom, and the one columns()
    // returns.
    m_columns = {actionsColumn(), weaponColumn(weapons), spellColumn(spells, spellAtk, spellDc)};
    // Equal stretch shares the width evenly when the columns stand side by side, and the top
    // alignment keeps a short column from growing to the height of the tallest.
    for (ChartCol* col : m_columns)
        m_columnsLayout->addWidget(col, 1, Qt::AlignTop);
    column->addLayout(m_columnsLayout);
    column->addWidget(mutedText(
        text("After an action or attack, check again: extra attacks, bonus action, then remaining movement."),
        TypeRole::Body));
    // Takes up spare height at the bottom, so the rows above stay together at the top.
    column->addStretch(1);
}

// A DC below 1 counts as no DC, and the sentence ends without numbers. With attack 5 and DC 13 the
// line ends in "(DC 13, attack +5)."; with attack -1 and DC 7 it ends in "(DC 7, attack -1).".
QString ChartView::saveLine(int spellAtk, int spellDc)
{
    const QString start = QStringLiteral("Save: target rolls vs DC 8 + proficiency + spellcasting ability");
    if (spellDc < 1)
        return start + QLatin1Char('.');
    // A negative number brings its own sign, so the plus is added from zero up: 0 becomes "+0".
    const QString bonus = spellAtk >= 0 ? QStringLiteral("+%1").arg(spellAtk) : QString::number(spellAtk);
    return start + QStringLiteral(" (DC %1, attack %2).").arg(spellDc).arg(bonus);
}

bool ChartView::columnsSideBySide() const
{
    return m_columnsLayout->direction() == QBoxLayout::LeftToRight;
}

void ChartView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitColumns(event->size().width());
}

// At 800 wide the columns go side by side, at 799 they are stacked. The direction is set only when
// it differs, so most steps of a drag leave the layout alone.
void ChartView::fitColumns(int width)
{
    const QBoxLayout::Direction direction =
        width >= kColumnsMinWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_columnsLayout->direction() != direction)
        m_columnsLayout->setDirection(direction);
}

// The kind travels as an int because the header does not declare NodeKind; it is cast back here,
// so callers must pass a value of that enum. The step is captured by value, as the handler
// outlives this call.
QWidget* ChartView::node(const QString& label, int kind, const QString& step, bool stretch,
                         const QString& name)
{
    auto* box = new FlowNode(label, NodeKind(kind), true, stretch);
    box->setObjectName(name);
    connect(box, &QAbstractButton::clicked, this, [this, step] { m_onOpenGuide(step, std::nullopt); });
    return box;
}

// Label and pick are separate because an action shows its short chip text but hands on its full
// label; weapons and spells pass the same string for both.
QWidget* ChartView::chip(const QString& label, const QString& step, const QString& pick, const QString& name)
{
    auto* pill = new PickChip(label);
    pill->setObjectName(name);
    connect(pill, &QAbstractButton::clicked, this, [this, step, pick] { m_onOpenGuide(step, pick); });
    return pill;
}

// The first two boxes both open the "start" step; the third goes straight to "actions".
QWidget* ChartView::openingRow()
{
    return wrapRow({node(text("Start here"), int(NodeKind::start), QStringLiteral("start"), false,
                         QStringLiteral("chartStart")),
                    new FlowArrow,
                    node(text("Move now, or hold movement"), int(NodeKind::move), QStringLiteral("start"),
                         false, QStringLiteral("chartMove")),
                    new FlowArrow,
                    node(text("Do I still have an action?"), int(NodeKind::move), QStringLiteral("actions"),
                         false, QStringLiteral("chartActions"))});
}

QWidget* ChartView::endRow()
{
    auto* note = mutedText(text("You can still use leftover movement, a bonus action, and your reaction."),
                           TypeRole::Body);
    // Unwrapped, the note asks for the width of its whole line rather than folding inside the row.
    note->setWordWrap(false);
    return wrapRow(
        {smallLabel(text("No")),
         node(text("End turn"), int(NodeKind::end), QStringLiteral("end"), false, QStringLiteral("chartEnd")),
         note});
}

ChartCol* ChartView::actionsColumn()
{
    auto* col = new ChartCol(text("No—take another action"), QColor(0xFF1A3A28u));
    col->setObjectName(QStringLiteral("chartOtherColumn"));
    col->addChild(node(text("Choose one"), int(NodeKind::action), QStringLiteral("other"), true,
                       QStringLiteral("chartChooseOne")));
    QList<QWidget*> chips;
    // Numbers the chips in table order for their object names: chartAction-0, chartAction-1 and so
    // on.
    int index = 0;
    for (const FlowAction& action : flowActions()) {
        // Casting leads on to the spells; every other action is explained where it is picked.
        const QString step =
            action.next == QLatin1String("spell-pick") ? action.next : QStringLiteral("other");
        chips << chip(action.chip, step, action.label, QStringLiteral("chartAction-%1").arg(index++));
    }
    col->addChild(wrapRow(chips));
    return col;
}

// An empty list replaces the chips with a sentence; the questions below are built either way.
// Object names use the position, so two weapons called "Dagger" get chartWeapon-0 and
// chartWeapon-1, while both pass "Dagger" as the pick.
ChartCol* ChartView::weaponColumn(const QStringList& weapons)
{
    auto* col = new ChartCol(text("Yes—weapon attack"), QColor(0xFF3A2E1Au));
    col->setObjectName(QStringLiteral("chartWeaponColumn"));
    col->addChild(sheetCaption());
    if (weapons.isEmpty()) {
        col->addChild(mutedText(text("No weapons on this sheet yet."), TypeRole::Detail));
    } else {
        QList<QWidget*> chips;
        for (int i = 0; i < weapons.size(); ++i)
            chips << chip(weapons[i], QStringLiteral("weapon-adv"), weapons[i],
                          QStringLiteral("chartWeapon-%1").arg(i));
        col->addChild(wrapRow(chips));
    }
    col->addChild(node(text("Do I have advantage?"), int(NodeKind::weapon), QStringLiteral("weapon-adv"),
                       true, QStringLiteral("chartAdvantage")));
    col->addChild(mutedText(text("Yes: roll 2d20, keep the higher. No: roll 1d20. Add your attack bonus."),
                            TypeRole::Detail));
    col->addChild(node(text("Is the total higher than AC?"), int(NodeKind::weapon),
                       QStringLiteral("weapon-roll"), true, QStringLiteral("chartToHit")));
    // ChartCol::addChild takes a widget, not a layout, so the two outcomes need a host widget.
    // Equal stretch gives each half of the width left after the gap.
    auto* outcomes = new QWidget;
    auto* pair = new QHBoxLayout(outcomes);
    pair->setContentsMargins(0, 0, 0, 0);
    pair->setSpacing(space::md);
    pair->addWidget(node(text("No—miss"), int(NodeKind::end), QStringLiteral("weapon-miss"), true,
                         QStringLiteral("chartMiss")),
                    1);
    pair->addWidget(node(text("Yes—hit"), int(NodeKind::weapon), QStringLiteral("weapon-hit"), true,
                         QStringLiteral("chartHit")),
                    1);
    col->addChild(outcomes);
    col->addChild(mutedText(text("Hit: weapon damage dice + STR (melee) or DEX (ranged / finesse)."),
                            TypeRole::Detail));
    return col;
}

// The chips and the "Choose a spell" box open the same step; a chip brings its spell as the pick,
// the box brings none. The two numbers are used just for the line on saves.
ChartCol* ChartView::spellColumn(const QStringList& spells, int spellAtk, int spellDc)
{
    auto* col = new ChartCol(text("Yes—spell"), QColor(0xFF1A2438u));
    col->setObjectName(QStringLiteral("chartSpellColumn"));
    col->addChild(sheetCaption());
    if (spells.isEmpty()) {
        col->addChild(mutedText(text("No cantrips or spells on this sheet yet."), TypeRole::Detail));
    } else {
        QList<QWidget*> chips;
        for (int i = 0; i < spells.size(); ++i)
            chips << chip(spells[i], QStringLiteral("spell-pick"), spells[i],
                          QStringLiteral("chartSpell-%1").arg(i));
        col->addChild(wrapRow(chips));
    }
    col->addChild(node(text("Choose a spell"), int(NodeKind::spell), QStringLiteral("spell-pick"), true,
                       QStringLiteral("chartChooseSpell")));
    col->addChild(mutedText(text("Attack: d20 + spell attack bonus vs AC."), TypeRole::Detail));
    col->addChild(mutedText(saveLine(spellAtk, spellDc), TypeRole::Detail, QStringLiteral("chartSaveLine")));
    col->addChild(node(text("Apply the spell’s effect"), int(NodeKind::spell), QStringLiteral("spell-hit"),
                       true, QStringLiteral("chartSpellEffect")));
    return col;
}

} // namespace rurevuru

#include "moc_chart_view.cpp"
