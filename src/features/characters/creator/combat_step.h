#pragma once

#include "features/characters/creator/text_bindings.h"

#include <QWidget>

namespace rurevuru {

class AppCheckItem;
class CharacterCreatorScreenState;

namespace creator {

class TwoCol;

// Step 3: hit points, armour class, speed, hit dice and the other combat numbers, filled in
// from the class, race and scores and free to change.
class CombatStep : public QWidget
{
    Q_OBJECT

public:
    explicit CombatStep(CharacterCreatorScreenState& state, QWidget* parent = nullptr);

    void refresh();
    TwoCol* columns() const { return m_columns; }

signals:
    void edited();

private:
    CharacterCreatorScreenState& m_state;
    TextBindings m_texts;
    TwoCol* m_columns;
    AppCheckItem* m_inspiration;
};

} // namespace creator
} // namespace rurevuru
