/*
 * Shows a question field, a button and an omen that appears after the first ask. Submitting the
 * field and clicking the button both lead to ask(), which rolls the state and copies the omen into
 * the label. The text of the question is not passed on to the state.
 */
#include "features/games/randomizer/oracle_game.h"

#include "features/games/game_font.h"
#include "features/games/game_scaffold.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "widgets/app_button.h"
#include "widgets/app_text_field.h"
#include "widgets/section_card.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

// The state refers to the random source for as long as this widget lives, so the source must live
// at least as long.
OracleGame::OracleGame(const GameInfo& info, RandomSource& random, QWidget* parent)
    : QWidget(parent), m_state(random)
{
    setObjectName(QStringLiteral("OracleGame"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::lg);
    AppTextFieldOptions options;
    options.hint = QStringLiteral("Will the duke honor the bargain?");
    m_question = new AppTextField(options);
    m_question->setObjectName(QStringLiteral("oracle-question"));
    // The lambda takes no arguments, so whatever the signal carries is dropped and both ways of
    // asking behave alike.
    connect(m_question, &AppTextField::submitted, this, [this] { ask(); });
    column->addWidget(m_question);
    QPushButton* button = appButton(QStringLiteral("Ask"),
                                    {.variant = ButtonVariant::Filled, .name = QStringLiteral("oracle-ask")});
    connect(button, &QPushButton::clicked, this, [this] { ask(); });
    column->addWidget(button, 0, Qt::AlignLeft);
    // The omen sits 20 below the button: the column's gap and a margin of its own.
    m_omenBox = new QWidget;
    auto* box = new QVBoxLayout(m_omenBox);
    // The column already adds space::lg above this box, so that part is subtracted here: the whole
    // distance comes to space::xl + space::xs.
    box->setContentsMargins(0, space::xl + space::xs - space::lg, 0, 0);
    m_omen = new TextLabel;
    m_omen->setObjectName(QStringLiteral("oracle-omen"));
    m_omen->setTextFont(gameFont(18, QFont::DemiBold));
    m_omen->setLineHeight(1.4);
    m_omen->setWordWrap(true);
    box->addWidget(m_omen);
    column->addWidget(m_omenBox);
    // There is no refresh() at the end of this constructor, so the empty box is hidden here. Its
    // margin goes with it.
    m_omenBox->hide();

    SectionCard* card =
        gameSectionCard(QStringLiteral("Consult the oracle"),
                        QStringLiteral("Ask a yes/no question. Receive a solo-RPG style omen."), content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new GameScaffold(info, card));
}

void OracleGame::ask()
{
    // The question is for the table; the omen does not depend on it, and it stays typed.
    m_state.roll();
    // The roll has to come first, as the label and the visibility are both read from the state.
    // Each ask replaces the omen before it.
    m_omen->setText(m_state.omen().value_or(QString()));
    m_omenBox->setVisible(m_state.omen().has_value());
}

} // namespace rurevuru

#include "moc_oracle_game.cpp"
