/*
 * Asks multiple-choice questions on four option tiles and keeps a score line with them. A click on
 * an option, on "Next question" or on "Reset" changes TriviaLightningGameState first and then
 * calls refresh(), which sets texts, looks and visibility from it. A question has two phases:
 * open, where the tiles react and the next button is hidden, and locked, where the answer is
 * coloured and the button appears.
 */
#include "features/games/party/trivia_lightning_game.h"

#include "features/games/content/trivia_questions.h"
#include "features/games/game_colors.h"
#include "features/games/game_scaffold.h"
#include "features/games/game_tile.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"
#include "widgets/section_card.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

enum Look { Open, Right, WrongPick, Other };

// The default branch serves Open. Other gets a weaker tint, so the remaining wrong options step
// back once the answer is shown.
GameTile::Colors optionColors(const AppTokens& tokens, int look)
{
    const QColor none = Qt::transparent;
    switch (look) {
    case Right:
        return {lerpColor(tokens.card, GameColors::rightAnswer(), 0.25), none};
    case WrongPick:
        return {lerpColor(tokens.card, tokens.destructive, 0.20), none};
    case Other:
        return {lerpColor(tokens.card, tokens.muted, 0.25), none};
    default:
        return {lerpColor(tokens.card, tokens.muted, 0.35), none};
    }
}

} // namespace

TriviaLightningGame::TriviaLightningGame(const GameInfo& info, RandomSource& random, QWidget* parent)
    : QWidget(parent), m_state(random)
{
    setObjectName(QStringLiteral("TriviaLightningGame"));
    QPushButton* reset = appButton(QStringLiteral("Reset"),
                                   {.size = ButtonSize::Small, .name = QStringLiteral("trivia-reset")});
    connect(reset, &QPushButton::clicked, this, [this] {
        m_state.reshuffle();
        refresh();
    });
    // buildContent() runs first and fills m_question, m_options and m_next. The description starts
    // empty because refresh() writes the score into it.
    m_card = gameSectionCard(QStringLiteral("Lightning round"), QString(), buildContent());
    m_card->descriptionLabel()->setObjectName(QStringLiteral("trivia-score"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new GameScaffold(info, m_card, {reset}));
    // Has to come last, because refresh() uses m_card and the widgets from buildContent() without
    // checking for null.
    refresh();
}

QWidget* TriviaLightningGame::buildContent()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::md);
    m_question = new TextLabel;
    m_question->setObjectName(QStringLiteral("trivia-question"));
    m_question->setTextFont(roleFont(TypeRole::Heading));
    m_question->setLineHeight(1.35);
    m_question->setWordWrap(true);
    column->addWidget(m_question);
    column->addSpacing(space::xs);
    for (int i = 0; i < 4; ++i) {
        auto* option = new GameTile(optionColors, 8);
        option->setObjectName(QStringLiteral("trivia-option-%1").arg(i));
        option->setPadding(space::lg);
        applyRole(option->label(), TypeRole::Strong);
        // answer() itself refuses a second pick, so the score holds even if a click arrives while
        // the question is locked.
        connect(option, &QAbstractButton::clicked, this, [this, i] {
            m_state.answer(i);
            refresh();
        });
        m_options.append(option);
        column->addWidget(option);
    }
    column->addSpacing(space::xs);
    m_next = appButton(QStringLiteral("Next question"),
                       {.variant = ButtonVariant::Filled, .name = QStringLiteral("trivia-next")});
    connect(m_next, &QPushButton::clicked, this, [this] {
        m_state.next();
        refresh();
    });
    column->addWidget(m_next, 0, Qt::AlignLeft);
    return content;
}

void TriviaLightningGame::refresh()
{
    const TriviaQuestion& question = m_state.current();
    m_card->setDescription(
        QStringLiteral("Score %1 / %2").arg(m_state.correctCount()).arg(m_state.askedCount()));
    m_question->setText(question.question);
    const bool locked = m_state.locked();
    for (int i = 0; i < m_options.size(); ++i) {
        GameTile* option = m_options[i];
        // Each question must have an option for every tile.
        option->setText(question.options.at(i));
        option->setReactive(!locked);
        int look = Open;
        // The right option is tested first, so a correct pick shows as Right and never as
        // WrongPick. With right = 2 and a pick of 0, tile 0 becomes WrongPick, tile 2 Right, and
        // tiles 1 and 3 Other.
        if (locked)
            look = i == question.right ? Right : (m_state.picked() == i ? WrongPick : Other);
        option->setLook(look);
    }
    // Shown only after an answer, so the button cannot be used to step past an open question.
    m_next->setVisible(locked);
}

} // namespace rurevuru

#include "moc_trivia_lightning_game.cpp"
