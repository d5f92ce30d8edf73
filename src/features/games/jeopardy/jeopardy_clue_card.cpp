/*
 * Builds the widgets for one open clue and fills them from a JeopardyGameState it neither keeps
 * nor changes. Clicks leave as signals; JeopardyGame turns them into state changes and calls
 * showState again, so a click shows its effect only after that round trip. The widgets are built
 * once in the constructor and then only get new texts and visibility. The revealed flag decides
 * between two faces: clue with reveal button, or answer with scoring rows.
 */
#include "features/games/jeopardy/jeopardy_clue_card.h"

#include "features/games/content/jeopardy_categories.h"
#include "features/games/game_colors.h"
#include "features/games/jeopardy/jeopardy_game_state.h"
#include "features/games/jeopardy/jeopardy_panel.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"
#include "widgets/app_icon_button.h"
#include "widgets/page_helpers.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

JeopardyClueCard::JeopardyClueCard(QWidget* parent)
    : QWidget(parent), m_heading(new TextLabel), m_panel(new JeopardyPanel(GameColors::boardBlue(), 22)),
      m_scoring(new QWidget)
{
    setObjectName(QStringLiteral("jeopardy-clue-card"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xl);

    auto* headingRow = new QHBoxLayout;
    m_heading->setObjectName(QStringLiteral("jeopardy-clue-heading"));
    QFont font = roleFont(TypeRole::DetailStrong);
    // The colour is fixed on the label, so a theme switch does not reach it by itself; changeEvent
    // sets it again.
    m_heading->setTextFont(font);
    // The board's amber is made for navy; on the page it takes the theme's readable amber.
    m_heading->setFixedColor(favoriteTone(this));
    m_heading->setToolTipWhenCut(true);
    headingRow->addWidget(m_heading, 1, Qt::AlignVCenter);
    auto* back = new AppIconButton(IconId(char32_t(57778)), QStringLiteral("Back to board")); // x
    back->setObjectName(QStringLiteral("jeopardy-clue-back"));
    connect(back, &QAbstractButton::clicked, this, &JeopardyClueCard::closeRequested);
    headingRow->addWidget(back);
    column->addLayout(headingRow);

    m_panel->setObjectName(QStringLiteral("jeopardy-clue-panel"));
    column->addWidget(m_panel);

    m_reveal = appButton(QStringLiteral("Reveal answer"),
                         {.variant = ButtonVariant::Filled, .name = QStringLiteral("jeopardy-reveal")});
    connect(m_reveal, &QPushButton::clicked, this, &JeopardyClueCard::revealRequested);
    column->addWidget(m_reveal, 0, Qt::AlignLeft);

    // The rows live in a widget of their own so that showState can hide or show the whole scoring
    // part with one call.
    auto* scoring = new QVBoxLayout(m_scoring);
    scoring->setContentsMargins(0, 0, 0, 0);
    scoring->setSpacing(space::md);
    scoring->addWidget(mutedText(QStringLiteral("Score the table"), TypeRole::Detail));
    for (int p = 0; p < JeopardyGameState::kPlayers; ++p) {
        auto* row = new QHBoxLayout;
        row->setSpacing(space::md);
        auto* name = new TextLabel;
        name->setObjectName(QStringLiteral("jeopardy-score-name-%1").arg(p));
        applyRole(name, TypeRole::Strong);
        name->setToolTipWhenCut(true);
        name->setMinimumWidth(40);
        // Appended in player order, so the index in m_names is the player number that showNames
        // and the state use.
        m_names.append(name);
        row->addWidget(name, 1, Qt::AlignVCenter);
        QPushButton* wrong =
            appButton(QStringLiteral("Incorrect"),
                      {.size = ButtonSize::Small, .name = QStringLiteral("jeopardy-incorrect-%1").arg(p)});
        QPushButton* right =
            appButton(QStringLiteral("Correct"), {.variant = ButtonVariant::Filled,
                                                  .size = ButtonSize::Small,
                                                  .name = QStringLiteral("jeopardy-correct-%1").arg(p)});
        // The player number is captured by value, because the loop variable is gone by the time a
        // button is clicked.
        connect(wrong, &QPushButton::clicked, this, [this, p] { emit awarded(false, p); });
        connect(right, &QPushButton::clicked, this, [this, p] { emit awarded(true, p); });
        row->addWidget(wrong);
        row->addWidget(right);
        scoring->addLayout(row);
    }
    column->addWidget(m_scoring);
}

void JeopardyClueCard::changeEvent(QEvent* event)
{
    // favoriteTone is read again when the palette or style changes, otherwise the heading would
    // keep the old theme's amber. The event still goes on to QWidget.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        m_heading->setFixedColor(favoriteTone(this));
    QWidget::changeEvent(event);
}

void JeopardyClueCard::showState(const JeopardyGameState& state)
{
    // With no open clue the card keeps its last texts; the game hides it in that case.
    const std::optional<JeopardyClue>& clue = state.activeClue();
    if (!clue)
        return;
    // A daily double shows its doubled worth in place of the category, matching what
    // JeopardyGameState::award adds or takes: a 600 clue reads $1200.
    if (clue->dailyDouble) {
        m_heading->setText(QString::fromUtf8("Daily Double \u2014 $%1").arg(clue->value * 2));
    } else {
        const QString category = jeopardyCategories().at(state.activeColumn()).name;
        m_heading->setText(category + QString::fromUtf8(" \u2014 $%1").arg(clue->value));
    }
    m_panel->setText(state.revealed() ? clue->answer : clue->clue);
    // Exactly one of the reveal button and the scoring rows is visible, so players can be scored
    // from this card only once the answer is on show.
    m_reveal->setVisible(!state.revealed());
    m_scoring->setVisible(state.revealed());
    showNames(state);
}

void JeopardyClueCard::showNames(const JeopardyGameState& state)
{
    // Also called alone while a name is being typed, so it touches nothing but the name labels.
    for (int p = 0; p < m_names.size(); ++p)
        m_names[p]->setText(state.displayName(p));
}

} // namespace rurevuru

#include "moc_jeopardy_clue_card.cpp"
