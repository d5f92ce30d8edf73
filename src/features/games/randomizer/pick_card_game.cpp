/*
 * Connects a ChoiceDrawPanel to the deck state. A chip click changes the deck, the button draws a
 * prompt, and each handler ends in refresh(), which gives the panel the current deck and prompt.
 * The constructor calls refresh() too, so the default deck is marked from the start.
 */
#include "features/games/randomizer/pick_card_game.h"

#include "features/games/content/prompt_decks.h"
#include "features/games/game_font.h"
#include "features/games/game_scaffold.h"
#include "features/games/randomizer/choice_draw_panel.h"
#include "widgets/app_button.h"
#include "widgets/section_card.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

PickCardGame::PickCardGame(const GameInfo& info, RandomSource& random, QWidget* parent)
    : QWidget(parent), m_state(random)
{
    setObjectName(QStringLiteral("PickCardGame"));
    QList<ChoiceDrawPanel::Choice> choices;
    // One chip per deck, in the order of promptDecks(). The key is what choose() later receives;
    // the label is for display only.
    for (const KeyedTexts& list : promptDecks())
        choices.append({list.key, PickCardGameState::chipLabel(list.key)});
    QPushButton* button = appButton(QStringLiteral("Draw"), {.variant = ButtonVariant::Filled,
                                                             .icon = IconId(char32_t(58665)),
                                                             .iconSize = 16,
                                                             .name = QStringLiteral("pick-card-draw")});
    // The handler touches m_panel through refresh(), though the panel is made only below; that
    // works because no click can arrive before the constructor is done.
    connect(button, &QPushButton::clicked, this, [this] {
        m_state.draw();
        refresh();
    });
    m_panel =
        new ChoiceDrawPanel(choices, QStringLiteral("pick-card"), button, gameFont(17, QFont::DemiBold), 1.4);
    // Choosing clears the prompt, so the result box disappears until the next draw, even when the
    // same deck is clicked again.
    m_panel->setOnChoose([this](const QString& key) {
        m_state.choose(key);
        refresh();
    });
    SectionCard* card = gameSectionCard(QStringLiteral("Draw a prompt"),
                                        QStringLiteral("Pick a deck, then draw for the table."), m_panel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new GameScaffold(info, card));
    refresh();
}

void PickCardGame::refresh()
{
    m_panel->show(m_state.deck(), m_state.result());
}

} // namespace rurevuru

#include "moc_pick_card_game.cpp"
