/*
 * Connects a ChoiceDrawPanel to the loot state. A chip click changes the tier and a button click
 * spins; both then call refresh(), which passes the tier and the result back to the panel. The
 * state is the only place where either is kept.
 */
#include "features/games/randomizer/loot_spinner_game.h"

#include "features/games/content/loot_tables.h"
#include "features/games/game_font.h"
#include "features/games/game_scaffold.h"
#include "features/games/randomizer/choice_draw_panel.h"
#include "widgets/app_button.h"
#include "widgets/section_card.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

LootSpinnerGame::LootSpinnerGame(const GameInfo& info, RandomSource& random, QWidget* parent)
    : QWidget(parent), m_state(random)
{
    setObjectName(QStringLiteral("LootSpinnerGame"));
    QList<ChoiceDrawPanel::Choice> choices;
    // The chips follow the order of the loot tables, and the table's key serves both as chip key
    // and as the tier for choose(), so a new table gets its chip without a change here.
    for (const KeyedTexts& list : lootTables())
        choices.append({list.key, LootSpinnerGameState::chipLabel(list.key)});
    QPushButton* button = appButton(QStringLiteral("Spin"), {.variant = ButtonVariant::Filled,
                                                             .name = QStringLiteral("loot-spinner-spin")});
    connect(button, &QPushButton::clicked, this, [this] {
        m_state.spin();
        refresh();
    });
    m_panel = new ChoiceDrawPanel(choices, QStringLiteral("loot-spinner"), button,
                                  gameFont(17, QFont::DemiBold), 1.4);
    // choose() drops the last result, so the refresh() after it also hides the result text.
    m_panel->setOnChoose([this](const QString& key) {
        m_state.choose(key);
        refresh();
    });
    SectionCard* card =
        gameSectionCard(QStringLiteral("Spin loot"),
                        QStringLiteral("Common, uncommon, or story loot for the party."), m_panel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new GameScaffold(info, card));
    // Checks the chip of the default tier and hides the still empty result box.
    refresh();
}

void LootSpinnerGame::refresh()
{
    m_panel->show(m_state.tier(), m_state.result());
}

} // namespace rurevuru

#include "moc_loot_spinner_game.cpp"
