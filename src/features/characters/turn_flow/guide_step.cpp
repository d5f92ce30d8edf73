/*
 * Shows one walk-through step at a time in widgets that are built once. showStep keeps a copy of
 * the step, writes its texts into the labels and hands its choices and buttons to two row lists,
 * which make and update the tiles and buttons through the recipes given in the constructor. Clicks
 * go the other way: the row's current position is looked up, and the entry at that place in the
 * kept step is passed to the matching callback. Both callbacks must be callable, as a click
 * invokes them without a check.
 */
#include "features/characters/turn_flow/guide_step.h"

#include "features/characters/turn_flow/choice_tile.h"
#include "features/characters/turn_flow/flow_node.h"
#include "features/characters/turn_flow/guide_btn.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/wrap_layout.h"

#include <QVBoxLayout>

namespace rurevuru {

// The badge is a FlowNode that cannot be tapped. Labels and badge start empty and without a
// parent; the column layout takes them over below, and showStep fills them.
GuideStep::GuideStep(std::function<void(const WalkChoice&)> onChoose,
                     std::function<void(const WalkButton&)> onPress, QWidget* parent)
    : QWidget(parent), m_onChoose(std::move(onChoose)), m_onPress(std::move(onPress)),
      m_badge(new FlowNode(QString(), NodeKind::move, false)),
      m_heading(new TextLabel(QString(), TextRole::TitleLarge)),
      m_text(mutedText(QString(), TypeRole::Body, QStringLiteral("guideText"))),
      m_note(mutedText(QString(), TypeRole::Body, QStringLiteral("guideNote"))),
      m_pick(new TextLabel(QString(), TextRole::BodyMedium)),
      m_how(mutedText(QString(), TypeRole::Body, QStringLiteral("guideHow")))
{
    setObjectName(QStringLiteral("guideStep"));
    m_badge->setObjectName(QStringLiteral("guideBadge"));
    m_heading->setObjectName(QStringLiteral("guideHeading"));
    m_heading->setTextFont(roleFont(TypeRole::Figure));
    m_heading->setColorToken(&AppTokens::foreground);
    m_heading->setWordWrap(true);
    m_pick->setObjectName(QStringLiteral("guidePick"));
    m_pick->setTextFont(roleFont(TypeRole::Strong));
    m_pick->setWordWrap(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::lg);
    // Aligned left, the badge keeps the width of its label instead of spanning the column.
    column->addWidget(m_badge, 0, Qt::AlignLeft);
    column->addWidget(m_heading);
    column->addWidget(m_text);
    column->addWidget(m_note);
    auto* tiles = new QVBoxLayout();
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(space::md);
    column->addLayout(tiles);
    // A layout of its own sets the picked line and its explanation closer together than the
    // column's other rows.
    auto* picked = new QVBoxLayout();
    picked->setContentsMargins(0, 0, 0, 0);
    picked->setSpacing(space::xs);
    picked->addWidget(m_pick);
    picked->addWidget(m_how);
    column->addLayout(picked);
    auto* buttonRow = new QWidget;
    auto* buttons = new WrapLayout(buttonRow, space::md, space::md);
    column->addWidget(buttonRow);
    column->addStretch(1);

    // Rows by position: the weapons may repeat a name, and each step reuses what it can.
    m_tiles = std::make_unique<KeyedRowList<WalkChoice, ChoiceTile>>(
        tiles, KeyedRowList<WalkChoice, ChoiceTile>::Recipe{
                   .key = {},
                   .make =
                       [this](const WalkChoice&, int position) {
                           auto* tile = new ChoiceTile;
                           tile->setObjectName(QStringLiteral("guideChoice-%1").arg(position));
                           connect(tile, &QAbstractButton::clicked, this, [this, tile] {
                               // The position is looked up at the click, not captured when the
                               // tile is made, so a reused tile answers for the step now shown. A
                               // tile that is not in the list gives a negative index and the click
                               // is dropped. value() returns a copy, so the callback may call
                               // showStep, which overwrites m_step, while its argument stays
                               // valid.
                               const int at = m_tiles->indexOf(tile);
                               if (at >= 0)
                                   m_onChoose(m_step.choices.value(at));
                           });
                           return tile;
                       },
                   .update =
                       [](ChoiceTile* tile, const WalkChoice& choice) {
                           tile->setLabel(choice.label);
                           tile->setDescription(choice.description);
                           tile->setSelected(choice.selected);
                       },
                   .leave = {},
                   .same =
                       [](const WalkChoice& a, const WalkChoice& b) {
                           // Compares the three fields that update writes. A field newly shown on
                           // the tile belongs in both places; anything else a choice carries is
                           // read from m_step at the click.
                           return a.label == b.label && a.description == b.description &&
                                  a.selected == b.selected;
                       }});
    m_buttons = std::make_unique<KeyedRowList<WalkButton, GuideBtn>>(
        buttons, KeyedRowList<WalkButton, GuideBtn>::Recipe{
                     .key = {},
                     .make =
                         [this](const WalkButton&, int position) {
                             auto* button = new GuideBtn;
                             button->setObjectName(QStringLiteral("guideButton-%1").arg(position));
                             connect(button, &QPushButton::clicked, this, [this, button] {
                                 // Works as for the tiles: the entry comes from the current step
                                 // by position, so a reused button acts for its new entry.
                                 const int at = m_buttons->indexOf(button);
                                 if (at >= 0)
                                     m_onPress(m_step.buttons.value(at));
                             });
                             return button;
                         },
                     .update =
                         [](GuideBtn* button, const WalkButton& entry) {
                             button->setText(entry.label);
                             button->setPrimary(entry.primary);
                             button->setEnabled(entry.enabled);
                         },
                     .leave = {},
                     .same =
                         [](const WalkButton& a, const WalkButton& b) {
                             // Must cover what update writes, including enabled, which can change
                             // while the label stays the same.
                             return a.label == b.label && a.primary == b.primary && a.enabled == b.enabled;
                         }});
}

// Defined here because the header only forward-declares ChoiceTile and GuideBtn, the row types of
// the lists destroyed with this object.
GuideStep::~GuideStep() = default;

// Can be called again for each new step. Optional lines are hidden when their text is empty, so
// they leave no gap in the column; badge and heading are left visible whatever they hold.
void GuideStep::showStep(const WalkStep& step)
{
    // Kept before the rows are applied, since the click handlers index into this copy: choices and
    // buttons must stay in the same order as the rows made from them.
    m_step = step;
    m_badge->setLabel(step.badge);
    m_badge->setKind(step.kind);
    m_heading->setText(step.heading);
    m_text->setText(step.text);
    m_text->setVisible(!step.text.isEmpty());
    m_note->setText(step.contentNote);
    m_note->setVisible(!step.contentNote.isEmpty());
    m_tiles->apply(step.choices);
    m_pick->setText(step.pickLine);
    m_pick->setVisible(!step.pickLine.isEmpty());
    m_how->setText(step.howLine);
    m_how->setVisible(!step.howLine.isEmpty());
    m_buttons->apply(step.buttons);
}

} // namespace rurevuru

#include "moc_guide_step.cpp"
