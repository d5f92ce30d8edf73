/*
 * Puts the two-player duel on screen: a start button, a message, the symbol box and a button for
 * each player. Clicks go straight to m_state and no handler refreshes by itself; the state calls
 * back through setOnChange() instead. That one path serves both clicks and the symbols that change
 * on a timer.
 */
#include "features/games/competitive/reaction_duel_game.h"

#include "features/games/content/duel_symbols.h"
#include "features/games/game_font.h"
#include "features/games/game_scaffold.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/app_button.h"
#include "widgets/section_card.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

// The box the symbols show in: primary border and glyph while the target is live.
class DuelSymbolBox final : public QWidget
{
public:
    static constexpr int kSide = 120;
    static constexpr int kGlyph = 52;
    static constexpr qreal kRadius = 14;

    explicit DuelSymbolBox(QWidget* parent = nullptr) : QWidget(parent) { setFixedSize(kSide, kSide); }

    // Hides QWidget::show() under the same name and takes the symbol to draw. It repaints only on
    // a real change, as refresh() also runs when just the score or message has moved.
    void show(int symbol, bool live)
    {
        if (symbol == m_symbol && live == m_live)
            return;
        m_symbol = symbol;
        m_live = live;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTokens& t = tokensFor(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = t.muted;
        // Scales the alpha the theme colour already has, so a translucent colour gets fainter
        // still.
        fill.setAlphaF(fill.alphaF() * 0.35);
        painter.setPen(QPen(m_live ? t.primary : t.border, 2.0));
        painter.setBrush(fill);
        // The pen is 2 wide and centred on the outline, so an inset of 1 keeps the whole border
        // inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kRadius, kRadius);
        // Centres the glyph: (120 - 52) / 2 leaves 34 on each side.
        const QRectF glyph((width() - kGlyph) / 2.0, (height() - kGlyph) / 2.0, kGlyph, kGlyph);
        Icons::paint(painter, glyph, IconId(duelSymbol(m_symbol).codepoint),
                     m_live ? t.primary : t.foreground, kGlyph);
    }

private:
    int m_symbol = 0;
    bool m_live = false;
};

} // namespace

ReactionDuelGame::ReactionDuelGame(const GameInfo& info, RandomSource& random, TimerSource& timers,
                                   const Clock& clock, QWidget* parent)
    : QWidget(parent), m_state(random, timers, clock)
{
    setObjectName(QStringLiteral("ReactionDuelGame"));
    m_start = appButton(
        QStringLiteral("Start"),
        {.variant = ButtonVariant::Filled, .size = ButtonSize::Small, .name = QStringLiteral("duel-start")});
    connect(m_start, &QPushButton::clicked, this, [this] { m_state.startRound(); });
    m_card = gameSectionCard(QStringLiteral("Reaction duel"), QString(), buildContent());
    m_card->descriptionLabel()->setObjectName(QStringLiteral("duel-score"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new GameScaffold(info, m_card, {m_start}));
    // Set once all the widgets exist, since refresh() touches every one of them. The callback
    // holds this, which is sound because m_state is a member and goes with the widget.
    m_state.setOnChange([this] { refresh(); });
    // Setting the callback draws nothing, so the opening texts need this call.
    refresh();
}

QWidget* ReactionDuelGame::buildContent()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::lg);
    m_message = mutedText(QString(), TypeRole::Body, QStringLiteral("duel-message"));
    m_message->setLineHeight(1.35);
    m_message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(m_message);
    m_box = new DuelSymbolBox;
    m_box->setObjectName(QStringLiteral("duel-box"));
    column->addWidget(m_box, 0, Qt::AlignHCenter);
    auto* players = new QHBoxLayout;
    players->setSpacing(space::lg);
    m_playerA = appButton(QStringLiteral("Player A"),
                          {.variant = ButtonVariant::Filled, .name = QStringLiteral("duel-player-a")});
    m_playerB = appButton(QStringLiteral("Player B"),
                          {.variant = ButtonVariant::Filled, .name = QStringLiteral("duel-player-b")});
    // Both buttons get the same stretch, so they share the row equally. The flag is worked out
    // here and captured by value, so a handler does not depend on the loop variable.
    for (QPushButton* button : {m_playerA, m_playerB}) {
        const bool playerA = button == m_playerA;
        connect(button, &QPushButton::clicked, this, [this, playerA] { m_state.tap(playerA); });
        players->addWidget(button, 1);
    }
    column->addLayout(players);
    return content;
}

// Rewrites everything from the state, so it does not matter which change caused the call.
void ReactionDuelGame::refresh()
{
    // The same button starts a round and restarts a running one, as startRound() drops the pending
    // step first.
    m_start->setText(m_state.running() ? QStringLiteral("Restart round") : QStringLiteral("Start"));
    m_card->setDescription(QString::fromUtf8("A: %1 \u00b7 B: %2 \u2014 Target: %3")
                               .arg(m_state.scoreA())
                               .arg(m_state.scoreB())
                               .arg(duelSymbol(m_state.target()).name));
    m_message->setText(m_state.message());
    // The header knows the box only as a QWidget because its class is local here. The cast holds
    // as long as buildContent() puts a DuelSymbolBox in m_box.
    static_cast<DuelSymbolBox*>(m_box)->show(m_state.shown(), m_state.live());
    // Taps count only during a round; after one tap ends it, both buttons stay disabled until the
    // next start.
    m_playerA->setEnabled(m_state.running());
    m_playerB->setEnabled(m_state.running());
}

} // namespace rurevuru

#include "moc_reaction_duel_game.cpp"
