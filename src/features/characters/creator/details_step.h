#pragma once

#include "features/characters/creator/text_bindings.h"

#include <QWidget>

namespace rurevuru {

class CharacterCreatorScreenState;

namespace creator {

// Step 6: features, equipment, coins, appearance, story texts and spellcasting numbers.
class DetailsStep : public QWidget
{
    Q_OBJECT

public:
    explicit DetailsStep(CharacterCreatorScreenState& state, QWidget* parent = nullptr);

    void refresh() { m_texts.refresh(); }

signals:
    void edited();

private:
    QWidget* coins();
    QWidget* appearance();
    QWidget* spellcasting();

    CharacterCreatorScreenState& m_state;
    TextBindings m_texts;
};

} // namespace creator
} // namespace rurevuru
