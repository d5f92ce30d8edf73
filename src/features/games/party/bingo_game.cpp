/*
 * Shows a five-by-five card whose squares toggle on a click, with a button that deals a new one.
 * Clicks change BingoGameState, and refresh() then copies every text and mark back to the tiles,
 * so the marks live in the state alone. BingoGrid sizes the card: it finds the surrounding scroll
 * area when shown, caps its height by the visible page and places the tiles on each resize. Tile i
 * stands for cell i throughout, so the order of creation is also the order on the board.
 */
#include "features/games/party/bingo_game.h"

#include "features/games/game_scaffold.h"
#include "features/games/game_tile.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"
#include "widgets/section_card.h"

#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace rurevuru {

namespace {

enum Look { Unmarked, Marked };

GameTile::Colors squareColors(const AppTokens& tokens, int look)
{
    if (look == Marked)
        return {lerpColor(tokens.card, tokens.primary, 0.25), tokens.primary};
    return {lerpColor(tokens.card, tokens.muted, 0.35), tokens.border};
}

// Five by five squares, 4 apart, as tall as the card is wide, but never taller than the page
// shows below the grid's top: a wide window would otherwise make a card that cannot be seen
// whole. A narrower square stands in the middle of the card.
class BingoGrid : public QWidget
{
public:
    static constexpr int kGap = 4;
    static constexpr int kSide = 5;
    static constexpr int kMinSide = 150;
    // What stands below the grid inside the page: the card's padding and the page's margin.
    static constexpr int kBelow = space::xl + space::xxl + 2;

    explicit BingoGrid(QWidget* parent = nullptr) : QWidget(parent)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    // Square while the width fits the visible page, capped otherwise: a width of 700 with 500
    // visible gives a height of 500.
    int heightForWidth(int width) const override { return std::min(width, visibleHeight()); }
    QSize sizeHint() const override { return {500, 500}; }
    QSize minimumSizeHint() const override { return {kMinSide, kMinSide}; }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        // The page's scroll area tells how tall the visible page is.
        for (QWidget* up = parentWidget(); up && !m_viewport; up = up->parentWidget()) {
            if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
                m_viewport = scroll->viewport();
                m_content = scroll->widget();
                // The window can change height without the grid being resized, so the viewport
                // itself is watched.
                m_viewport->installEventFilter(this);
                // The height had no cap until now, so the layout has to ask heightForWidth()
                // again.
                updateGeometry();
            }
        }
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_viewport && event->type() == QEvent::Resize)
            updateGeometry();
        return QWidget::eventFilter(watched, event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // Direct children come back in the order they were created, which ties list index i to row
        // i / 5 and column i % 5: index 12 is row 2, column 2.
        const QList<GameTile*> squares = findChildren<GameTile*>(Qt::FindDirectChildrenOnly);
        const int whole = std::min(width(), height());
        const qreal side = (whole - (kSide - 1) * kGap) / qreal(kSide);
        const int left = (width() - whole) / 2;
        for (int i = 0; i < squares.size(); ++i) {
            const int x = qRound((i % kSide) * (side + kGap));
            const int y = qRound((i / kSide) * (side + kGap));
            // Both edges are rounded rather than the width, so leftover pixels spread over the
            // tiles and each gap stays exactly 4. With whole = 500 the side is 96.8: the first
            // tile runs from 0 to 97, the second from 101 to 198, the third from 202 to 298.
            const int right = qRound((i % kSide) * (side + kGap) + side);
            const int bottom = qRound((i / kSide) * (side + kGap) + side);
            squares[i]->setGeometry(left + x, y, right - x, bottom - y);
        }
    }

private:
    int visibleHeight() const
    {
        // Until the grid has been shown inside a scroll area there is no cap, and heightForWidth()
        // returns the plain width.
        if (!m_viewport || !m_content || m_viewport->height() <= 0)
            return std::numeric_limits<int>::max();
        // Measured in the scrolled content, not in the viewport, so the scroll position does not
        // change the card's size.
        const int top = mapTo(m_content, QPoint(0, 0)).y();
        return std::max(kMinSide, m_viewport->height() - top - kBelow);
    }

    // A QPointer turns null when its widget is destroyed, which takes visibleHeight() back to
    // having no cap.
    QPointer<QWidget> m_viewport;
    QPointer<QWidget> m_content;
};

} // namespace

BingoGame::BingoGame(const GameInfo& info, RandomSource& random, QWidget* parent)
    : QWidget(parent), m_state(random)
{
    setObjectName(QStringLiteral("BingoGame"));
    QPushButton* newCard = appButton(QStringLiteral("New card"),
                                     {.size = ButtonSize::Small, .name = QStringLiteral("bingo-new-card")});
    connect(newCard, &QPushButton::clicked, this, [this] {
        m_state.deal();
        refresh();
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new GameScaffold(info,
                         gameSectionCard(QStringLiteral("Session bingo"),
                                         QStringLiteral("Mark tropes as they happen."), buildCard()),
                         {newCard}));
    // Needs the tiles from buildCard() and the card that m_state dealt in its own constructor.
    refresh();
}

QWidget* BingoGame::buildCard()
{
    auto* grid = new BingoGrid;
    grid->setObjectName(QStringLiteral("bingo-grid"));
    const QFont font = roleFont(TypeRole::Micro);
    for (int i = 0; i < BingoGameState::kCells; ++i) {
        auto* square = new GameTile(squareColors, 6, grid);
        square->setObjectName(QStringLiteral("bingo-square-%1").arg(i));
        square->setPadding(4);
        square->label()->setTextFont(font);
        square->label()->setLineHeight(1.15);
        square->label()->setAlignment(Qt::AlignCenter);
        // BingoGameState::toggle() ignores the centre, so its tile is made unreactive and leaves
        // the focus chain to match.
        if (i == BingoGameState::kCentre) {
            square->setReactive(false);
            square->setFocusPolicy(Qt::NoFocus);
        }
        connect(square, &QAbstractButton::clicked, this, [this, i] {
            m_state.toggle(i);
            refresh();
        });
        m_squares.append(square);
    }
    return grid;
}

void BingoGame::refresh()
{
    for (int i = 0; i < m_squares.size(); ++i) {
        m_squares[i]->setText(m_state.cell(i));
        m_squares[i]->setLook(m_state.marked(i) ? Marked : Unmarked);
    }
}

} // namespace rurevuru

#include "moc_bingo_game.cpp"
