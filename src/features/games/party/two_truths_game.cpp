/*
 * Shows three claims as tiles and, once one is picked, reveals which was the lie. The state deals
 * in its own constructor, so the first refresh() already has claims to show. After that a click
 * goes to choose() or deal(), and refresh() redraws the round from the result. The optional pick
 * is the only phase marker: empty means the round is open, set means the tiles stop reacting and
 * the result and "Another round" appear.
 */
#include "features/games/party/two_truths_game.h"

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

// Claims are drawn as outlined buttons whatever the round's state; only their text turns.
GameTile::Colors claimColors(const AppTokens& tokens, int)
{
    return {tokens.background, tokens.border};
}

} // namespace

TwoTruthsGame::TwoTruthsGame(const GameInfo& info, RandomSource& random, QWidget* parent)
    : QWidget(parent), m_state(random)
{
    setObjectName(QStringLiteral("TwoTruthsGame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new GameScaffold(info, gameSectionCard(QStringLiteral("Spot the lie"),
                                                             QStringLiteral("Two are true. One is the lie."),
                                                             buildContent())));
    refresh();
}

QWidget* TwoTruthsGame::buildContent()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::md);
    for (int i = 0; i < 3; ++i) {
        auto* claim = new GameTile(claimColors, 8);
        claim->setObjectName(QStringLiteral("two-truths-claim-%1").arg(i));
        claim->setPadding(space::mdLg);
        applyRole(claim->label(), TypeRole::Label);
        // i is captured by value, so each tile reports its own position in the shown order, which
        // is what choose() and lieIndex() count in.
        connect(claim, &QAbstractButton::clicked, this, [this, i] {
            m_state.choose(i);
            refresh();
        });
        m_claims.append(claim);
        column->addWidget(claim);
    }
    column->addSpacing(space::xs);
    m_result = new TextLabel;
    m_result->setObjectName(QStringLiteral("two-truths-result"));
    applyRole(m_result, TypeRole::Strong);
    m_result->setWordWrap(true);
    column->addWidget(m_result);
    m_another = appButton(QStringLiteral("Another round"), {.name = QStringLiteral("two-truths-another")});
    connect(m_another, &QPushButton::clicked, this, [this] {
        m_state.deal();
        refresh();
    });
    column->addWidget(m_another, 0, Qt::AlignLeft);
    return content;
}

void TwoTruthsGame::refresh()
{
    const std::optional<int>& picked = m_state.picked();
    for (int i = 0; i < m_claims.size(); ++i) {
        GameTile* claim = m_claims[i];
        claim->setText(m_state.claims().at(i));
        claim->setReactive(!picked);
        TokenRef tone = &AppTokens::foreground;
        // The lie turns destructive whichever claim was picked and the two true ones are muted, so
        // the tile colours alone do not show the table's pick.
        if (picked)
            tone = i == m_state.lieIndex() ? &AppTokens::destructive : &AppTokens::mutedForeground;
        claim->label()->setColorToken(tone);
    }
    m_result->setVisible(picked.has_value());
    m_another->setVisible(picked.has_value());
    // The old result text may stay, as its label is hidden; reading *picked below needs a value.
    if (!picked)
        return;
    // Claims are counted from 1 for the players: a lie at index 2, missed by a pick of 0, reads
    // "claim 3 was the lie".
    m_result->setText(
        *picked == m_state.lieIndex()
            ? QString::fromUtf8("Correct \u2014 that was the lie.")
            : QString::fromUtf8("Not quite \u2014 claim %1 was the lie.").arg(m_state.lieIndex() + 1));
}

} // namespace rurevuru

#include "moc_two_truths_game.cpp"
