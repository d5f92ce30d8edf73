#include "features/games/jeopardy/jeopardy_game.h"

#include "features/games/breakpoint_layout.h"
#include "features/games/game_catalog.h"
#include "features/games/jeopardy/jeopardy_board.h"
#include "features/games/jeopardy/jeopardy_clue_card.h"
#include "features/games/jeopardy/jeopardy_final_card.h"
#include "features/games/jeopardy/jeopardy_player_card.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "ui/app_navigation.h"
#include "widgets/app_button.h"
#include "widgets/app_card.h"
#include "widgets/page_scroll_bar.h"
#include "widgets/part_visibility.h"
#include "widgets/tab_chain.h"
#include "widgets/wrap_layout.h"

#include <QEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <vector>

namespace rurevuru {

namespace {

constexpr int kHeaderSideBySideFrom = 720;
constexpr int kPlayersSideBySideFrom = 700;

} // namespace

JeopardyGame::JeopardyGame(RandomSource& random, QWidget* parent)
    : QWidget(parent), m_state(random), m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("JeopardyGame"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    usePageScrollBars(m_scroll);

    // The scroll area takes its content while that is empty: handed a finished tree, it would
    // style every widget of it at once, in the turn that makes the game.
    auto* content = new QWidget;
    m_scroll->setWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(space::xxl, space::xxl, space::xxl, space::xxl);
    column->setSpacing(space::xl);
    column->addWidget(buildHeader());
    column->addWidget(buildPlayers());

    m_board = new JeopardyBoard;
    connect(m_board, &JeopardyBoard::cellClicked, this,
            [this](int c, int r) { change([&] { m_state.openClue(c, r); }); });
    m_boardCard = wrapInCard(m_board);
    column->addWidget(m_boardCard);
    column->addStretch(1);
    m_column = column;
    // The board's card paints in a turn of its own, after the header and the players: painted
    // with them, the first frame took longer than a frame. It stands last in the column, so
    // nothing moves when it comes. The open clue's and the final round's cards show only after
    // a click: they are made once the board has painted, a turn later.
    m_boardCard->hide();
    content->installEventFilter(this);
    m_boardCard->installEventFilter(this);
    refresh();
}

bool JeopardyGame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched == m_column->parentWidget()) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, &JeopardyGame::showBoard);
    } else if (event->type() == QEvent::Paint && watched == m_boardCard) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, &JeopardyGame::makeHiddenCards);
    }
    return QWidget::eventFilter(watched, event);
}

void JeopardyGame::showBoard()
{
    if (!m_boardHeld)
        return;
    m_boardHeld = false;
    // A clue or the final round opened meanwhile keeps the board hidden, and made the cards.
    refresh();
}

void JeopardyGame::makeHiddenCards()
{
    if (m_clue != nullptr)
        return;
    m_clue = new JeopardyClueCard;
    connect(m_clue, &JeopardyClueCard::closeRequested, this,
            [this] { change([&] { m_state.closeClue(); }); });
    connect(m_clue, &JeopardyClueCard::revealRequested, this, [this] { change([&] { m_state.reveal(); }); });
    connect(m_clue, &JeopardyClueCard::awarded, this,
            [this](bool correct, int p) { change([&] { m_state.award(correct, p); }); });
    m_clueCard = wrapInCard(m_clue);
    m_final = new JeopardyFinalCard;
    connect(m_final, &JeopardyFinalCard::resolved, this,
            [this](int p) { change([&] { m_state.resolveFinal(p); }); });
    connect(m_final, &JeopardyFinalCard::backRequested, this,
            [this] { change([&] { m_state.leaveFinal(); }); });
    m_finalCard = wrapInCard(m_final);
    for (QWidget* card : {m_finalCard, m_clueCard})
        card->hide();
    const int board = m_column->indexOf(m_boardCard);
    m_column->insertWidget(board + 1, m_clueCard);
    m_column->insertWidget(board, m_finalCard);
    // Made after the board, the cards join the end of the window's focus chain: Tab goes on
    // from the board's last cell into them instead, as it did when they were made with it.
    const std::vector<QWidget*> cells = tabStopsWithin(m_board);
    QWidget* before = cells.empty() ? m_board : cells.back();
    for (QWidget* card : {m_clueCard, m_finalCard})
        before = chainTabStops(before, card);
}

QWidget* JeopardyGame::buildHeader()
{
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("jeopardy-header"));
    auto* layout = new BreakpointLayout(kHeaderSideBySideFrom, BreakpointLayout::Mode::LeadFills, header);
    layout->setSpacing(space::lg);

    auto* titleBlock = new QWidget;
    auto* titles = new QVBoxLayout(titleBlock);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(space::xs);
    auto* title = new TextLabel;
    applyRole(title, TypeRole::Display);
    title->setText(QStringLiteral("Jeopardy"));
    titles->addWidget(title);
    const std::optional<GameInfo> info = gameById(QStringLiteral("jeopardy"));
    titles->addWidget(mutedText(info ? info->description : QString(), TypeRole::Body));
    layout->addWidget(titleBlock);

    auto* buttons = new QWidget;
    auto* wrap = new WrapLayout(buttons, space::md, space::md);
    wrap->setContentsMargins(0, 0, 0, 0);
    QPushButton* games = appButton(QStringLiteral("Games"), {.icon = IconId(char32_t(57567)), // gamepad-2
                                                             .name = QStringLiteral("jeopardy-games")});
    QPushButton* newGame =
        appButton(QStringLiteral("New game"), {.name = QStringLiteral("jeopardy-new-game")});
    QPushButton* final =
        appButton(QStringLiteral("Final Jeopardy"), {.variant = ButtonVariant::Tonal,
                                                     .icon = IconId(char32_t(58227)), // trophy
                                                     .name = QStringLiteral("jeopardy-start-final")});
    connect(games, &QPushButton::clicked, this, [this] { goTo(this, QStringLiteral("/games")); });
    connect(newGame, &QPushButton::clicked, this, [this] { change([&] { m_state.newBoard(); }); });
    connect(final, &QPushButton::clicked, this, [this] { change([&] { m_state.startFinal(); }); });
    for (QPushButton* button : {games, newGame, final})
        wrap->addWidget(button);
    layout->addWidget(buttons);
    return header;
}

QWidget* JeopardyGame::buildPlayers()
{
    auto* players = new QWidget;
    players->setObjectName(QStringLiteral("jeopardy-players"));
    auto* layout = new BreakpointLayout(kPlayersSideBySideFrom, BreakpointLayout::Mode::Equal, players);
    layout->setSpacing(space::lg);
    for (int p = 0; p < JeopardyGameState::kPlayers; ++p) {
        auto* card = new JeopardyPlayerCard(p, m_state.name(p));
        connect(card, &JeopardyPlayerCard::nameEdited, this,
                [this, p](const QString& name) { nameEdited(p, name); });
        m_players.append(card);
        layout->addWidget(card);
    }
    return players;
}

QWidget* JeopardyGame::wrapInCard(QWidget* content)
{
    return new AppCard(content, QMargins(space::xl, space::xl, space::xl, space::xl));
}

void JeopardyGame::refresh()
{
    const bool clueOpen = m_state.activeClue().has_value();
    const bool final = m_state.finalActive();
    if (clueOpen || final)
        makeHiddenCards();
    for (int p = 0; p < m_players.size(); ++p) {
        m_players[p]->setScore(m_state.score(p));
        m_players[p]->setHighlighted(p == m_state.turn() && !clueOpen && !final);
    }
    if (m_clue != nullptr) {
        setPartShown(m_finalCard, final);
        setPartShown(m_clueCard, !final && clueOpen);
    }
    setPartShown(m_boardCard, !m_boardHeld && !final && !clueOpen);
    if (final)
        m_final->showState(m_state);
    else if (clueOpen)
        m_clue->showState(m_state);
    else
        m_board->showState(m_state);
}

void JeopardyGame::nameEdited(int player, const QString& name)
{
    // Only the texts that show the name change; the field itself is left alone.
    m_state.setName(player, name);
    if (m_clue == nullptr)
        return;
    if (m_state.finalActive())
        m_final->showNames(m_state);
    else if (m_state.activeClue())
        m_clue->showNames(m_state);
}

} // namespace rurevuru

#include "moc_jeopardy_game.cpp"
