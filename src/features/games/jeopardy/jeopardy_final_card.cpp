/*
 * Shows the final round in two stages, switched by the state's finalResolved flag. Before it, the
 * category line stands above the clue with one award button per player and a way back; after it,
 * the answer and the winner line take their place. Clicks only emit signals, and the owner changes
 * the state and calls showState again. The names sit inside the button texts and the winner line,
 * so both are rebuilt whenever a name changes.
 */
#include "features/games/jeopardy/jeopardy_final_card.h"

#include "features/games/content/jeopardy_categories.h"
#include "features/games/game_colors.h"
#include "features/games/jeopardy/jeopardy_game_state.h"
#include "features/games/jeopardy/jeopardy_panel.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"
#include "widgets/wrap_layout.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

JeopardyFinalCard::JeopardyFinalCard(QWidget* parent)
    : QWidget(parent), m_line(mutedText(QString(), TypeRole::Body, QStringLiteral("jeopardy-final-line"))),
      m_panel(new JeopardyPanel(GameColors::boardNavy(), 20)), m_buttons(new QWidget), m_winner(new TextLabel)
{
    setObjectName(QStringLiteral("jeopardy-final-card"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::lg);
    auto* heading = new TextLabel;
    applyRole(heading, TypeRole::Title);
    heading->setText(QStringLiteral("Final Jeopardy"));
    column->addWidget(heading);
    column->addWidget(m_line);
    m_panel->setObjectName(QStringLiteral("jeopardy-final-panel"));
    // The final clue does not depend on the game state, so it is set once here and showState
    // leaves the panel alone.
    m_panel->setText(jeopardyFinal().clue);
    column->addWidget(m_panel);

    auto* buttons = new WrapLayout(m_buttons, space::md, space::md);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (int p = 0; p < 3; ++p) {
        // The button starts without text; showNames writes it from the player's name.
        QPushButton* award = appButton(QString(), {.variant = ButtonVariant::Filled,
                                                   .name = QStringLiteral("jeopardy-final-award-%1").arg(p)});
        // The captured p is the player number, and also the button's index in m_awards.
        connect(award, &QPushButton::clicked, this, [this, p] { emit resolved(p); });
        m_awards.append(award);
        buttons->addWidget(award);
    }
    QPushButton* back =
        appButton(QStringLiteral("Back to board"), {.name = QStringLiteral("jeopardy-final-back")});
    connect(back, &QPushButton::clicked, this, &JeopardyFinalCard::backRequested);
    buttons->addWidget(back);
    column->addWidget(m_buttons);

    m_winner->setObjectName(QStringLiteral("jeopardy-winner"));
    m_winner->setTextFont(roleFont(TypeRole::Heading));
    m_winner->setWordWrap(true);
    m_winner->setMaxLines(3);
    column->addWidget(m_winner);
}

void JeopardyFinalCard::showState(const JeopardyGameState& state)
{
    const bool resolved = state.finalResolved();
    m_line->setText(resolved ? QStringLiteral("Answer: ") + state.finalAnswer().value_or(QString())
                             : jeopardyFinal().categoryLine);
    // Hiding the container takes the back button away along with the award buttons, in line with
    // leaveFinal, which does nothing once the round is resolved.
    m_buttons->setVisible(!resolved);
    m_winner->setVisible(resolved);
    showNames(state);
}

void JeopardyFinalCard::showNames(const JeopardyGameState& state)
{
    for (int p = 0; p < m_awards.size(); ++p) {
        // A long name is cut so that the button, and the page, never outgrow the window.
        m_awards[p]->ensurePolished();
        // The font is read after polishing, since a style may change it then and the cut would be
        // measured with the wrong one.
        const QFontMetrics metrics(m_awards[p]->font());
        const QString name = metrics.elidedText(state.displayName(p), Qt::ElideRight, kNameWidth);
        const QString text = name + QStringLiteral(" correct");
        // While one player's name is typed, the other buttons keep their text, so they are not
        // laid out again for each key.
        if (m_awards[p]->text() != text) {
            m_awards[p]->setText(text);
            m_awards[p]->setToolTip(name == state.displayName(p) ? QString() : state.displayName(p));
        }
    }
    // The line is empty until the round is resolved, and it follows later name edits because the
    // state builds it afresh on each call.
    m_winner->setText(state.winnerLine());
}

} // namespace rurevuru

#include "moc_jeopardy_final_card.cpp"
