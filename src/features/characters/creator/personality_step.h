/*
 * Declares a step widget that keeps no form data of its own, only the controls and a reference to
 * the state they edit.
 */
#pragma once

#include "features/characters/creator/creator_controls.h"
#include "features/characters/creator/text_bindings.h"

#include <QList>
#include <QWidget>

namespace rurevuru {

class CharacterCreatorScreenState;

namespace creator {

class ToggleChip;
class TwoCol;

// Step 5: ideal, bond and flaw, personality traits, accent and languages.
class PersonalityStep : public QWidget
{
    Q_OBJECT

public:
    explicit PersonalityStep(CharacterCreatorScreenState& state, QWidget* parent = nullptr);

    void refresh();

signals:
    // Emitted once the state holds the new value.
    void edited();

private:
    AppSelect* optionalPicker(const QString& label, const QString& name, const QStringList& options,
                              std::optional<QString> CharacterCreatorScreenState::*member);

    // Held by reference, so the state must outlive the step.
    CharacterCreatorScreenState& m_state;
    TextBindings m_texts;
    TwoCol* m_columns;
    // The pickers start without a drop-down; the constructor replaces all three before its first
    // refresh.
    NamePicker m_ideal{nullptr};
    NamePicker m_bond{nullptr};
    NamePicker m_flaw{nullptr};
    QList<ToggleChip*> m_languages;
};

} // namespace creator
} // namespace rurevuru
