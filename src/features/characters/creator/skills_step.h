#pragma once

#include <QList>
#include <QWidget>

namespace rurevuru {

class CharacterCreatorScreenState;

namespace creator {

class ToggleChip;

// Step 4: saving-throw and skill proficiencies as chips.
class SkillsStep : public QWidget
{
    Q_OBJECT

public:
    explicit SkillsStep(CharacterCreatorScreenState& state, QWidget* parent = nullptr);

    void refresh();

signals:
    void edited();

private:
    CharacterCreatorScreenState& m_state;
    QList<ToggleChip*> m_saves;
    QList<ToggleChip*> m_skills;
};

} // namespace creator
} // namespace rurevuru
