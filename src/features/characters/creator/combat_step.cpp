/*
 * Builds the combat page of the creator as two columns of fields bound to members of the shared
 * form state. Each text field is tied to its member through TextBindings, while the inspiration
 * box is wired by hand. An edit is passed on through the edited signal, and refresh carries values
 * the other way, from the state into the controls. The state is held by reference, so it must
 * outlive this widget.
 */
#include "features/characters/creator/combat_step.h"

#include "features/characters/creator/character_creator_screen_state.h"
#include "features/characters/creator/creator_controls.h"
#include "features/characters/creator/two_col.h"
#include "widgets/app_check_item.h"
#include "widgets/app_text_field.h"

#include <QVBoxLayout>

namespace rurevuru::creator {

using State = CharacterCreatorScreenState;

// The bindings report changes through a callback, which this widget turns into its own edited
// signal.
CombatStep::CombatStep(CharacterCreatorScreenState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_texts(state, [this] { emit edited(); }), m_columns(new TwoCol())
{
    m_columns->setObjectName(QStringLiteral("creatorCombatColumns"));
    // Joins the two halves of a number field: the control with its range check, and the state
    // member it shows and edits.
    const auto number = [this](const QString& label, const QString& name, TextBindings::Member member) {
        return m_texts.bind(numberKeyboardField(label, name), member);
    };
    m_columns->addLeft(
        number(QStringLiteral("Hit point max"), QStringLiteral("creatorHpMax"), &State::hpMax));
    m_columns->addLeft(
        number(QStringLiteral("Temporary HP"), QStringLiteral("creatorHpTemp"), &State::hpTemp));
    m_columns->addLeft(withNote(
        number(QStringLiteral("Initiative"), QStringLiteral("creatorInitiative"), &State::initiative),
        QStringLiteral("Use 0 to default to Dexterity modifier on the sheet.")));
    m_columns->addLeft(m_texts.bind(
        lineField(QStringLiteral("Hit dice"), QStringLiteral("creatorHitDice"), QStringLiteral("1d8")),
        &State::hitDice));
    m_columns->addLeft(number(QStringLiteral("Experience points"), QStringLiteral("creatorXp"), &State::xp));

    // The right column is filled separately, so the order of these calls sets its order from top
    // to bottom.
    m_columns->addRight(
        number(QStringLiteral("Current HP"), QStringLiteral("creatorHpCurrent"), &State::hpCurrent));
    m_columns->addRight(number(QStringLiteral("Armor class"), QStringLiteral("creatorAc"), &State::ac));
    m_columns->addRight(number(QStringLiteral("Speed (ft)"), QStringLiteral("creatorSpeed"), &State::speed));
    // Shown for reference only: the sheet derives the bonus from the level.
    m_columns->addRight(
        number(QStringLiteral("Proficiency bonus"), QStringLiteral("creatorProfBonus"), &State::profBonus));
    m_inspiration = new AppCheckItem(QStringLiteral("Inspiration"), false);
    m_inspiration->setObjectName(QStringLiteral("creatorInspiration"));
    m_inspiration->setBordered(false);
    // The state is updated before the signal goes out, so that listeners already read the new
    // value.
    connect(m_inspiration, &AppCheckItem::changed, this, [this](bool value) {
        m_state.inspiration = value;
        emit edited();
    });
    m_columns->addRight(m_inspiration);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_columns);
    // The stretch takes up spare height, which keeps the columns at the top of the page.
    column->addStretch(1);
    // The controls start with placeholder values, so they are filled from the state here. This has
    // to come after all of them exist.
    refresh();
}

// Needed after the state changes from outside this page, for instance when syncCombatDefaults
// writes new hit points, speed or armour class into it.
void CombatStep::refresh()
{
    m_texts.refresh();
    m_inspiration->setValue(m_state.inspiration);
}

} // namespace rurevuru::creator

#include "moc_combat_step.cpp"
