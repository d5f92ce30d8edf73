/*
 * Shows a masked term, a status line, a button per letter and a button for a new word. Clicks go
 * to the state as guess() or deal(), and refresh() then redraws everything from the state,
 * including which letters can still be pressed. The widget has no rules of its own: misses, term,
 * status and allowed letters are all read from the state.
 */
#include "features/games/warmup/hangman_game.h"

#include "features/games/game_font.h"
#include "features/games/game_scaffold.h"
#include "theme/button_style.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "widgets/app_button.h"
#include "widgets/section_card.h"
#include "widgets/wrap_layout.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

HangmanGame::HangmanGame(const GameInfo& info, RandomSource& random, QWidget* parent)
    : QWidget(parent), m_state(random)
{
    setObjectName(QStringLiteral("HangmanGame"));
    // The description is left empty here because refresh() writes the miss count into it.
    // buildContent() also sets the labels and letter buttons that refresh() uses, so both come
    // before it.
    m_card = gameSectionCard(QStringLiteral("Guess the term"), QString(), buildContent());
    m_card->descriptionLabel()->setObjectName(QStringLiteral("hangman-misses"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new GameScaffold(info, m_card));
    refresh();
}

// Creates the widgets below the card's heading and stores those that refresh() updates. Called
// once, from the constructor; a second call would append another 26 buttons to m_letters.
QWidget* HangmanGame::buildContent()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::lg);
    m_term = new TextLabel;
    m_term->setObjectName(QStringLiteral("hangman-term"));
    m_term->setTextFont(gameFont(28, QFont::Bold, 2));
    m_term->setAlignment(Qt::AlignCenter);
    m_term->setWordWrap(true);
    column->addWidget(m_term);
    m_status = mutedText(QString(), TypeRole::Body, QStringLiteral("hangman-status"));
    m_status->setAlignment(Qt::AlignCenter);
    column->addWidget(m_status);

    auto* letters = new QWidget;
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The letters wrap to the width, so the policy must announce a height that depends on it.
    policy.setHeightForWidth(true);
    letters->setSizePolicy(policy);
    auto* wrap = new WrapLayout(letters, space::sm, space::sm);
    wrap->setLineAlignment(Qt::AlignHCenter);
    for (char c = 'A'; c <= 'Z'; ++c) {
        // A fresh constant per pass, captured by value, so each button keeps its own letter after
        // the loop variable has moved on.
        const QChar letter = QLatin1Char(c);
        QPushButton* button =
            appButton(QString(letter), {.name = QStringLiteral("hangman-letter-%1").arg(letter)});
        setButtonSquare(button, true);
        connect(button, &QPushButton::clicked, this, [this, letter] {
            m_state.guess(letter);
            refresh();
        });
        // The order of appending is the alphabet, so index 0 is A and 25 is Z; letterButton() and
        // refresh() compute with that.
        m_letters.append(button);
        wrap->addWidget(button);
    }
    column->addWidget(letters);

    QPushButton* next = appButton(QStringLiteral("New word"), {.name = QStringLiteral("hangman-new")});
    // Dealing needs no reset of the buttons here, as refresh() sets each one again for the new
    // word.
    connect(next, &QPushButton::clicked, this, [this] {
        m_state.deal();
        refresh();
    });
    column->addWidget(next, 0, Qt::AlignLeft);
    return content;
}

QPushButton* HangmanGame::letterButton(QChar letter) const
{
    // 'C' gives 67 - 65 = 2, the third button. A character outside A to Z gives an index outside
    // the list and so a null pointer; this includes small letters, as 'a' gives 32.
    return m_letters.value(letter.unicode() - 'A');
}

void HangmanGame::refresh()
{
    m_card->setDescription(
        QStringLiteral("%1 / %2 misses").arg(m_state.misses()).arg(HangmanGameState::kMaxMisses));
    m_term->setText(m_state.display());
    m_status->setText(m_state.status());
    // Turns the index back into its letter, 0 into A, and lets the state decide whether it may be
    // guessed, so buttons are both disabled and enabled again here.
    for (int i = 0; i < m_letters.size(); ++i)
        m_letters[i]->setEnabled(m_state.canGuess(QLatin1Char(char('A' + i))));
}

} // namespace rurevuru

#include "moc_hangman_game.cpp"
