/*
 * Builds the word scramble game from a card with the scrambled letters, a guess field, two buttons
 * and a feedback line, and keeps it in step with a WordScrambleGameState. Submitting the field or
 * pressing Check hands the typed text to the state's check(), and New word calls its deal(). These
 * handlers change the state first and then call refresh(), which copies it into the two labels;
 * without that call the change would not show.
 */
#include "features/games/warmup/word_scramble_game.h"

#include "features/games/game_font.h"
#include "features/games/game_scaffold.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "widgets/app_button.h"
#include "widgets/app_text_field.h"
#include "widgets/section_card.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

WordScrambleGame::WordScrambleGame(const GameInfo& info, RandomSource& random, QWidget* parent)
    : QWidget(parent), m_state(random)
{
    setObjectName(QStringLiteral("WordScrambleGame"));
    SectionCard* card = gameSectionCard(QStringLiteral("Unscramble"),
                                        QStringLiteral("Monster, spell, and place names."), buildContent());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new GameScaffold(info, card));
    // The state dealt its first word in the initializer list and buildContent() has set the
    // labels, so both sides are ready here.
    refresh();
}

QWidget* WordScrambleGame::buildContent()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::lg);
    m_scrambled = new TextLabel;
    m_scrambled->setObjectName(QStringLiteral("scramble-letters"));
    m_scrambled->setTextFont(gameFont(28, QFont::Bold, 4));
    m_scrambled->setAlignment(Qt::AlignCenter);
    column->addWidget(m_scrambled);

    AppTextFieldOptions options;
    options.hint = QStringLiteral("Your guess");
    m_guess = new AppTextField(options);
    m_guess->setObjectName(QStringLiteral("scramble-guess"));
    // These hints steer on-screen keyboards only; lower case from other input still arrives and is
    // folded by the state's check().
    m_guess->lineEdit()->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText);
    connect(m_guess, &AppTextField::submitted, this, [this] {
        m_state.check(m_guess->text());
        refresh();
    });
    column->addWidget(m_guess);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(space::md);
    QPushButton* check = appButton(QStringLiteral("Check"), {.variant = ButtonVariant::Filled,
                                                             .name = QStringLiteral("scramble-check")});
    connect(check, &QPushButton::clicked, this, [this] {
        m_state.check(m_guess->text());
        refresh();
    });
    QPushButton* next = appButton(QStringLiteral("New word"), {.name = QStringLiteral("scramble-new")});
    connect(next, &QPushButton::clicked, this, [this] {
        m_state.deal();
        // deal() drops the old feedback but does not know the field, so the old guess is cleared
        // here.
        m_guess->setText(QString());
        refresh();
    });
    buttons->addWidget(check);
    buttons->addWidget(next);
    buttons->addStretch(1);
    column->addLayout(buttons);

    m_feedback = new TextLabel;
    m_feedback->setObjectName(QStringLiteral("scramble-feedback"));
    m_feedback->setTextFont(gameFont(14, QFont::DemiBold));
    m_feedback->setWordWrap(true);
    column->addWidget(m_feedback);
    return content;
}

void WordScrambleGame::refresh()
{
    m_scrambled->setText(m_state.scrambled());
    // After a deal there is no feedback: the text is emptied and the label hidden, so an earlier
    // verdict cannot linger.
    m_feedback->setText(m_state.feedback().value_or(QString()));
    m_feedback->setVisible(m_state.feedback().has_value());
}

} // namespace rurevuru

#include "moc_word_scramble_game.cpp"
