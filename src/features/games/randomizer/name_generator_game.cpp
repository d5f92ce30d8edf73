/*
 * Connects a ChoiceDrawPanel to the name state. The chips choose a kind, the button generates a
 * name, and after either one refresh() hands kind and result to the panel. The panel itself
 * decides nothing, so a change to the state without a refresh() would not show.
 */
#include "features/games/randomizer/name_generator_game.h"

#include "features/games/content/name_lists.h"
#include "features/games/game_font.h"
#include "features/games/game_scaffold.h"
#include "features/games/randomizer/choice_draw_panel.h"
#include "widgets/app_button.h"
#include "widgets/section_card.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

NameGeneratorGame::NameGeneratorGame(const GameInfo& info, RandomSource& random, QWidget* parent)
    : QWidget(parent), m_state(random)
{
    setObjectName(QStringLiteral("NameGeneratorGame"));
    QList<ChoiceDrawPanel::Choice> choices;
    // Each list's key travels from here through the chip and back into choose(), so it must stay
    // the key that the state looks up; only the label is reworded.
    for (const KeyedTexts& list : nameLists())
        choices.append({list.key, NameGeneratorGameState::chipLabel(list.key)});
    QPushButton* button =
        appButton(QStringLiteral("Generate"),
                  {.variant = ButtonVariant::Filled, .name = QStringLiteral("name-generator-generate")});
    connect(button, &QPushButton::clicked, this, [this] {
        m_state.generate();
        refresh();
    });
    // The button is made first because the panel takes it in its constructor and places it under
    // the chips.
    m_panel = new ChoiceDrawPanel(choices, QStringLiteral("name-generator"), button,
                                  gameFont(22, QFont::Bold, -0.4), 1.2);
    m_panel->setOnChoose([this](const QString& key) {
        m_state.choose(key);
        refresh();
    });
    SectionCard* card = gameSectionCard(QStringLiteral("Generate a name"),
                                        QStringLiteral("Hit generate until it sticks."), m_panel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new GameScaffold(info, card));
    // Shows the default kind as checked before any click, with no name yet.
    refresh();
}

void NameGeneratorGame::refresh()
{
    m_panel->show(m_state.kind(), m_state.result());
}

} // namespace rurevuru

#include "moc_name_generator_game.cpp"
