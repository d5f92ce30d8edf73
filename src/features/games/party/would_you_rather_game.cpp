/*
 * Shows a dilemma as two lines of text and replaces both when the button is clicked. The
 * constructor builds the labels, wires the button to showNext() followed by refresh(), and ends
 * with a refresh() of its own, so m_state must offer a pair before showNext() is first called.
 * Nothing is picked or scored here; the options are plain labels.
 */
#include "features/games/party/would_you_rather_game.h"

#include "features/games/game_scaffold.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"
#include "widgets/section_card.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

// Used for both options, so that they share one font and wrap alike.
TextLabel* optionLabel(const QString& name)
{
    auto* label = new TextLabel;
    label->setObjectName(name);
    QFont font = roleFont(TypeRole::Title);
    font.setWeight(QFont::DemiBold);
    label->setTextFont(font);
    label->setLineHeight(1.4);
    label->setWordWrap(true);
    return label;
}

} // namespace

WouldYouRatherGame::WouldYouRatherGame(const GameInfo& info, RandomSource& random, QWidget* parent)
    : QWidget(parent), m_state(random)
{
    setObjectName(QStringLiteral("WouldYouRatherGame"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::md);
    column->addWidget(mutedText(QString::fromUtf8("Would you rather\u2026"), TypeRole::Detail));
    m_optionA = optionLabel(QStringLiteral("wyr-option-a"));
    m_optionB = optionLabel(QStringLiteral("wyr-option-b"));
    // The labels were created without a parent; adding them to the column makes content their
    // owner.
    column->addWidget(m_optionA);
    column->addWidget(m_optionB);
    column->addSpacing(space::xs);
    QPushButton* next = appButton(QStringLiteral("Next choice"), {.name = QStringLiteral("wyr-next")});
    connect(next, &QPushButton::clicked, this, [this] {
        m_state.showNext();
        refresh();
    });
    column->addWidget(next, 0, Qt::AlignLeft);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new GameScaffold(
        info, gameSectionCard(QStringLiteral("Choose"), QStringLiteral("Debate, then move on."), content)));
    refresh();
}

void WouldYouRatherGame::refresh()
{
    // pair() must hold two entries. The letters are put in front for display only.
    m_optionA->setText(QStringLiteral("A) ") + m_state.pair().at(0));
    m_optionB->setText(QStringLiteral("B) ") + m_state.pair().at(1));
}

} // namespace rurevuru

#include "moc_would_you_rather_game.cpp"
