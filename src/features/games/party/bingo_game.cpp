#include "features/games/party/bingo_game.h"

#include "features/games/game_scaffold.h"
#include "features/games/game_tile.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"
#include "widgets/section_card.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rurevuru {

namespace {

enum Look { Unmarked, Marked };

GameTile::Colors squareColors(const AppTokens& tokens, int look)
{
    if (look == Marked)
        return {lerpColor(tokens.card, tokens.primary, 0.25), tokens.primary};
    return {lerpColor(tokens.card, tokens.muted, 0.35), tokens.border};
}

// Five by five squares, 4 apart, as tall as the card is wide.
class BingoGrid : public QWidget
{
public:
    static constexpr int kGap = 4;
    static constexpr int kSide = 5;

    explicit BingoGrid(QWidget* parent = nullptr) : QWidget(parent)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }
    QSize sizeHint() const override { return {500, 500}; }
    QSize minimumSizeHint() const override { return {150, 150}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        const QList<GameTile*> squares = findChildren<GameTile*>(Qt::FindDirectChildrenOnly);
        const qreal side = (std::min(width(), height()) - (kSide - 1) * kGap) / qreal(kSide);
        for (int i = 0; i < squares.size(); ++i) {
            const int x = qRound((i % kSide) * (side + kGap));
            const int y = qRound((i / kSide) * (side + kGap));
            const int right = qRound((i % kSide) * (side + kGap) + side);
            const int bottom = qRound((i / kSide) * (side + kGap) + side);
            squares[i]->setGeometry(x, y, right - x, bottom - y);
        }
    }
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
    refresh();
}

QWidget* BingoGame::buildCard()
{
    auto* grid = new BingoGrid;
    grid->setObjectName(QStringLiteral("bingo-grid"));
    QFont font = roleFont(TypeRole::Caption);
    font.setPixelSize(10);
    font.setWeight(QFont::DemiBold);
    for (int i = 0; i < BingoGameState::kCells; ++i) {
        auto* square = new GameTile(squareColors, 6, grid);
        square->setObjectName(QStringLiteral("bingo-square-%1").arg(i));
        square->setPadding(4);
        square->label()->setTextFont(font);
        square->label()->setLineHeight(1.15);
        square->label()->setAlignment(Qt::AlignCenter);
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
