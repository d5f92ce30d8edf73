/*
 * Lets the user pick an ideal, a flaw and a bond, write traits and an accent, and mark languages.
 * Every control writes its change into the shared state and then emits edited. The state is the
 * single source: refresh copies it back into the fields, pickers and chips, and a language chip
 * changes its look only there. The constructor must therefore create all controls before its
 * closing refresh.
 */
#include "features/characters/creator/personality_step.h"

#include "features/characters/creator/character_creator_screen_state.h"
#include "features/characters/creator/toggle_chip.h"
#include "features/characters/creator/two_col.h"
#include "theme/spacing.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"

#include <QVBoxLayout>

namespace rurevuru::creator {

using State = CharacterCreatorScreenState;

PersonalityStep::PersonalityStep(CharacterCreatorScreenState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_texts(state, [this] { emit edited(); }), m_columns(new TwoCol())
{
    // optionalPicker has already filled the drop-down through a temporary NamePicker; the member
    // wraps the same AppSelect for showValue in refresh.
    m_ideal = NamePicker(optionalPicker(QStringLiteral("Ideal"), QStringLiteral("creatorIdeal"),
                                        idealOptions(), &State::ideal));
    m_flaw = NamePicker(
        optionalPicker(QStringLiteral("Flaw"), QStringLiteral("creatorFlaw"), flawOptions(), &State::flaw));
    m_bond = NamePicker(
        optionalPicker(QStringLiteral("Bond"), QStringLiteral("creatorBond"), bondOptions(), &State::bond));
    m_columns->addLeft(m_ideal.select());
    m_columns->addLeft(m_flaw.select());
    m_columns->addRight(m_bond.select());

    // The language name is both key and label of its chip, so the state stores the name itself.
    // The handler captures a copy, as the loop variable is gone when a click arrives.
    for (const QString& language : languageOptions()) {
        auto* chip = new ToggleChip(language, language);
        chip->setObjectName(QStringLiteral("creatorLanguage_") + language);
        connect(chip, &ToggleChip::selectRequested, this, [this, language](bool selected) {
            State::toggle(m_state.languages, language, selected);
            emit edited();
        });
        m_languages.append(chip);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::lgXl);
    column->addWidget(m_columns);
    column->addWidget(
        m_texts.bind(linesField(QStringLiteral("Personality traits"), QStringLiteral("creatorTraits"), 3, 4),
                     &State::traits));
    column->addWidget(m_texts.bind(lineField(QStringLiteral("Accent"), QStringLiteral("creatorAccent"),
                                             QStringLiteral("e.g. Thick dwarven brogue, soft elven lilt")),
                                   &State::accent));
    column->addWidget(stepHeading(QStringLiteral("Languages")));
    column->addWidget(chipWrap(m_languages));
    column->addStretch(1);
    refresh();
}

// The member pointer picks which optional of the state this drop-down writes, so one handler
// serves all three pickers.
AppSelect* PersonalityStep::optionalPicker(const QString& label, const QString& name,
                                           const QStringList& options,
                                           std::optional<QString> CharacterCreatorScreenState::*member)
{
    AppSelect* select = namePicker(label, QStringLiteral("Optional"), name);
    NamePicker(select).setNames(options);
    connect(select, &AppSelect::changed, this, [this, member](const QVariant& value) {
        // A pick leaves the optional holding a string; nothing in this class sets it back to
        // nullopt.
        m_state.*member = value.toString();
        emit edited();
    });
    return select;
}

// Call it after the state was changed from outside, and after a language click, since the chip
// waits for setSelected.
void PersonalityStep::refresh()
{
    m_texts.refresh();
    m_ideal.showValue(m_state.ideal);
    m_bond.showValue(m_state.bond);
    m_flaw.showValue(m_state.flaw);
    showChips(m_languages, m_state.languages);
}

} // namespace rurevuru::creator

#include "moc_personality_step.cpp"
