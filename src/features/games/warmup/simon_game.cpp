/*
 * Shows the pads, the start button and the result lines of the sequence game, and leaves the rules
 * and the timing to SimonGameState. Pad clicks go to press() and the button to start(). Each
 * change the state reports, by click or by timer, runs refresh(), which sets the texts, the button
 * and the lit pad from the state's present values. A pad's index in m_pads and its number have to
 * be the same, for press() gets the number while refresh() compares the index with litPad().
 */
#include "features/games/warmup/simon_game.h"

#include "features/games/content/simon_pads.h"
#include "features/games/game_font.h"
#include "features/games/game_scaffold.h"
#include "theme/app_theme.h"
#include "theme/focus_ring.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/app_button.h"
#include "widgets/section_card.h"
#include "widgets/wrap_layout.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

// A pad: its colour faint while unlit, full and labelled in white while lit.
class SimonPadButton final : public QAbstractButton
{
public:
    static constexpr int kWidth = 120;
    static constexpr int kHeight = 88;
    static constexpr qreal kRadius = 14;

    explicit SimonPadButton(const SimonPad& pad, QWidget* parent = nullptr)
        : QAbstractButton(parent), m_pad(pad)
    {
        setText(pad.label);
        setAccessibleName(pad.label);
        setFixedSize(kWidth, kHeight);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }
    void setLit(bool lit)
    {
        // refresh() calls this for each pad at every change, so only a pad whose light really
        // changes is repainted.
        if (lit == m_lit)
            return;
        m_lit = lit;
        update();
    }
    bool isLit() const { return m_lit; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTokens& t = tokensFor(this);
        // fromRgba() keeps the alpha part of the value, so the pad's colour has to carry its own
        // opacity.
        const QColor color = QColor::fromRgba(m_pad.color);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(showsKeyboardFocus(this) ? QPen(t.ring, 2.0) : QPen(Qt::NoPen));
        painter.setBrush(m_lit ? color : lerpColor(t.card, color, 0.28));
        // The ring is 2 wide and centred on the outline, so it reaches 1 beyond it. Drawn 1 in
        // from each side, the outline is 118 by 86 in a pad of 120 by 88, and the ring is not cut
        // off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kRadius, kRadius);
        painter.setFont(gameFont(15, QFont::Bold));
        // Replaces the ring pen, since drawText() paints with the current pen.
        painter.setPen(m_lit ? QColor(Qt::white) : t.foreground);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    SimonPad m_pad;
    bool m_lit = false;
};

} // namespace

SimonGame::SimonGame(const GameInfo& info, RandomSource& random, TimerSource& timers, QWidget* parent)
    : QWidget(parent), m_state(random, timers)
{
    setObjectName(QStringLiteral("SimonGame"));
    m_start = appButton(
        QStringLiteral("Start"),
        {.variant = ButtonVariant::Filled, .size = ButtonSize::Small, .name = QStringLiteral("simon-start")});
    connect(m_start, &QPushButton::clicked, this, [this] { m_state.start(); });
    // buildContent() has to run before the first refresh(), as it fills m_pads and m_broke.
    m_card = gameSectionCard(QString(), QString(), buildContent());
    m_card->titleLabel()->setObjectName(QStringLiteral("simon-title"));
    m_card->descriptionLabel()->setObjectName(QStringLiteral("simon-length"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new GameScaffold(info, m_card, {m_start}));
    m_state.setOnChange([this] { refresh(); });
    refresh();
}

QWidget* SimonGame::buildContent()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::lg);
    auto* pads = new QWidget;
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The pads wrap onto more lines when the width shrinks, so their height depends on the width.
    policy.setHeightForWidth(true);
    pads->setSizePolicy(policy);
    auto* wrap = new WrapLayout(pads, space::mdLg, space::mdLg);
    wrap->setLineAlignment(Qt::AlignHCenter);
    for (const SimonPad& pad : simonPads()) {
        auto* button = new SimonPadButton(pad);
        button->setObjectName(QStringLiteral("simon-pad-%1").arg(pad.number));
        const int number = pad.number;
        connect(button, &QAbstractButton::clicked, this, [this, number] { m_state.press(number); });
        m_pads.append(button);
        wrap->addWidget(button);
    }
    column->addWidget(pads);
    m_broke = mutedText(QString(), TypeRole::Body, QStringLiteral("simon-broke"));
    m_broke->setAlignment(Qt::AlignCenter);
    column->addWidget(m_broke);
    return content;
}

void SimonGame::refresh()
{
    m_start->setText(m_state.sequence().isEmpty() ? QStringLiteral("Start") : QStringLiteral("Restart"));
    // Focus leaves the button before it is disabled, so that it does not pass on to a pad
    // and ring it while the sequence plays.
    if (m_state.playing() && m_start->hasFocus())
        setFocus(Qt::OtherFocusReason);
    m_start->setEnabled(!m_state.playing());
    // This title stays before the first start and in the pause after a finished round, when none
    // of the three flags below is set.
    QString title = QStringLiteral("Sequence memory");
    if (m_state.failed())
        title = QStringLiteral("Missed it!");
    else if (m_state.awaitingInput())
        title = QStringLiteral("Your turn");
    else if (m_state.playing())
        title = QString::fromUtf8("Watch\u2026");
    m_card->titleLabel()->setText(title);
    m_card->setDescription(
        QString::fromUtf8("Length: %1 \u00b7 Best: %2").arg(m_state.completedLength()).arg(m_state.best()));
    // litPad() is -1 when no pad is lit, which equals no index, so all go dark. The cast holds
    // because buildContent() adds only SimonPadButton objects.
    for (QAbstractButton* pad : std::as_const(m_pads))
        static_cast<SimonPadButton*>(pad)->setLit(m_pads.indexOf(pad) == m_state.litPad());
    m_broke->setText(
        QStringLiteral("Sequence broke at length %1. Try again.").arg(m_state.completedLength()));
    m_broke->setVisible(m_state.failed());
}

} // namespace rurevuru

#include "moc_simon_game.cpp"
