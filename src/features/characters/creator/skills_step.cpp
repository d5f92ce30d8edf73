/*
 * Offers two groups of chips, one per ability for saves and one per skill, both generated from the
 * rules tables. A click adds the key to, or removes it from, the matching list in the state and
 * emits edited. The chips change only when refresh passes those lists back, so the owner has to
 * call it after an edit.
 */
#include "features/characters/creator/skills_step.h"

#include "features/characters/creator/character_creator_screen_state.h"
#include "features/characters/creator/creator_controls.h"
#include "features/characters/creator/toggle_chip.h"
#include "rules/rules.h"
#include "theme/spacing.h"

#include <QVBoxLayout>

namespace rurevuru::creator {

SkillsStep::SkillsStep(CharacterCreatorScreenState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    for (int i = 0; i < abilityKeys.size(); ++i) {
        auto* chip = new ToggleChip(abilityKeys.at(i), abilityNames.at(i));
        chip->setObjectName(QStringLiteral("creatorSave_") + abilityKeys.at(i));
        // The key is copied into the handler, which then depends neither on the index nor on the
        // table entry.
        connect(chip, &ToggleChip::selectRequested, this, [this, key = abilityKeys.at(i)](bool selected) {
            CharacterCreatorScreenState::toggle(m_state.saves, key, selected);
            emit edited();
        });
        m_saves.append(chip);
    }
    for (const SkillDef& skill : skillDefs()) {
        // The ability follows the label in upper case: label "Stealth" with ability "dex" reads
        // "Stealth (DEX)".
        auto* chip = new ToggleChip(skill.key, skill.label + QStringLiteral(" (") + skill.ability.toUpper() +
                                                   QLatin1Char(')'));
        chip->setObjectName(QStringLiteral("creatorSkill_") + skill.key);
        connect(chip, &ToggleChip::selectRequested, this, [this, key = skill.key](bool selected) {
            CharacterCreatorScreenState::toggle(m_state.skills, key, selected);
            emit edited();
        });
        m_skills.append(chip);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::md);
    column->addWidget(stepHeading(QStringLiteral("Saving throws"),
                                  QStringLiteral("Mark class saving throw proficiencies.")));
    column->addWidget(chipWrap(m_saves));
    // The layout already puts one md gap between the widgets around this spacer. Taking md off
    // here makes the whole distance xl + xs.
    column->addSpacing(space::xl + space::xs - space::md);
    column->addWidget(stepHeading(QStringLiteral("Skills"), QStringLiteral("Select skill proficiencies.")));
    column->addWidget(chipWrap(m_skills));
    column->addStretch(1);
    // Both lists must be full by now, or chips selected in the state would start out unmarked.
    refresh();
}

void SkillsStep::refresh()
{
    showChips(m_saves, m_state.saves);
    showChips(m_skills, m_state.skills);
}

} // namespace rurevuru::creator

#include "moc_skills_step.cpp"
