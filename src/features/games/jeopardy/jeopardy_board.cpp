/*
 * Lays out and paints the question board: a heading over a grid with one column per category, each
 * a name tile above five value cells. Clicks leave as cellClicked with a column and row, and the
 * board changes nothing by itself; showState brings the game's state back in and turns scored
 * cells off. Cell sizes and text sizes follow from the grid's width, through the same functions in
 * heightForWidth and resizeEvent. Cells sit in one flat list, column by column, and every lookup
 * relies on that order.
 */
#include "features/games/jeopardy/jeopardy_board.h"

#include "features/games/breakpoint_layout.h"
#include "features/games/content/jeopardy_categories.h"
#include "features/games/game_colors.h"
#include "features/games/jeopardy/jeopardy_game_state.h"
#include "theme/box_shadow_painter.h"
#include "theme/focus_ring.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace rurevuru {

namespace {

// The board's own broadcast face: extra bold, at sizes that follow the board's width (a
// narrow board's tiles hold smaller text), which no text role varies with.
QFont boardFont(int pixelSize)
{
    QFont font = roleFont(TypeRole::Strong);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::ExtraBold);
    return font;
}

// A category's name on navy.
class CategoryTile : public QWidget
{
public:
    explicit CategoryTile(const QString& name, QWidget* parent)
        : QWidget(parent), m_label(new TextLabel(this))
    {
        m_label->setText(name);
        m_label->setUpperCase(true);
        m_label->setWordWrap(true);
        m_label->setMaxLines(2);
        m_label->setLineHeight(1.2);
        m_label->setAlignment(Qt::AlignCenter);
        m_label->setFixedColor(GameColors::boardAmber());
        m_label->setToolTipWhenCut(true);
    }
    TextLabel* label() const { return m_label; }
    void setLarge(bool large) { m_label->setTextFont(boardFont(large ? 12 : 10)); }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const QRect inner = rect().adjusted(space::xs, space::xs, -space::xs, -space::xs);
        // The name takes the height its wrapped text needs, up to the padded area, and is centred
        // in what is left: 24 in an area of 40 starts 8 down.
        const int h = std::min(inner.height(), m_label->heightForWidth(std::max(1, inner.width())));
        m_label->setGeometry(inner.x(), inner.y() + (inner.height() - h) / 2, inner.width(), h);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(GameColors::boardNavy());
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }

private:
    TextLabel* m_label;
};

// An open cell's face: its value in amber on blue, ringed in amber while the keyboard is on it.
// Thirty cells show five values at one size, and shaping a value's text is most of what
// painting a cell costs: each face is drawn once and copied.
QPixmap cellFace(const QSize& size, qreal ratio, const QString& text, int pixelSize, const QColor& fill,
                 bool ring)
{
    // Whatever changes the picture has to be part of the key, or cells that differ would share one
    // face. The amber and the corner radius are left out because they are the same for each cell.
    const QString key = QStringLiteral("board-cell:%1x%2@%3:%4:%5:%6:%7")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(ratio)
                            .arg(text)
                            .arg(pixelSize)
                            .arg(fill.rgba())
                            .arg(ring ? 1 : 0);
    return sharedPicture(key, size, ratio, [&](QPainter& painter) {
        const QRectF box(QPointF(0, 0), QSizeF(size));
        painter.setPen(ring ? QPen(GameColors::boardAmber(), 2.0) : QPen(Qt::NoPen));
        painter.setBrush(fill);
        // The ring's pen is two pixels wide and centred on this edge, so an inset of one keeps it
        // whole inside the picture.
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 8, 8);
        painter.setFont(boardFont(pixelSize));
        painter.setPen(GameColors::boardAmber());
        painter.drawText(box, Qt::AlignCenter, text);
    });
}

// A value cell: "$400" on blue while open, an empty muted tile once scored.
class ValueCell : public QAbstractButton
{
public:
    ValueCell(int value, QWidget* parent) : QAbstractButton(parent)
    {
        setText(QStringLiteral("$%1").arg(value));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setLarge(true);
    }
    void setLarge(bool large)
    {
        // The grid calls this on every resize, and a repaint is needed only when the text size
        // really changes.
        if (m_large == large)
            return;
        m_large = large;
        update();
    }
    void setScored(bool scored)
    {
        // The enabled flag is the only record of being scored: a disabled cell asked to be scored
        // is already right and returns here.
        if (scored == !isEnabled())
            return;
        // A disabled button takes neither clicks nor keyboard focus, so a scored cell cannot be
        // chosen again.
        setEnabled(!scored);
        setCursor(scored ? Qt::ArrowCursor : Qt::PointingHandCursor);
        setAccessibleName(scored ? QString() : text());
        update();
    }
    // Draws the face the cell shows at its size, unless it is drawn already: in the layout's
    // turn, the first paint then copies faces only.
    void prepareFace() const
    {
        // Size, ratio, text size and colour must match what paintEvent asks for, or the face made
        // here is not the one it looks up. Only the plain face is prepared; the hovered and ringed
        // ones are made when first painted.
        if (isEnabled())
            cellFace(size(), devicePixelRatioF(), text(), m_large ? 20 : 16, GameColors::boardBlue(), false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (!isEnabled()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            // The muted colour is read from the theme at each paint, unlike the board's fixed blue
            // and amber.
            painter.setBrush(withOpacity(tokensFor(this).muted, 0.25));
            painter.drawRoundedRect(QRectF(rect()), 8, 8);
            return;
        }
        QColor fill = GameColors::boardBlue();
        // The lighter fill gives the face a different key, so hovering does not replace the plain
        // picture.
        if (underMouse() || isDown())
            fill = fill.lighter(125);
        painter.drawPixmap(
            0, 0,
            cellFace(size(), devicePixelRatioF(), text(), m_large ? 20 : 16, fill, showsKeyboardFocus(this)));
    }
    void enterEvent(QEnterEvent* event) override
    {
        // The paint looks at underMouse(), so entering and leaving each have to ask for a repaint.
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        update();
        QAbstractButton::leaveEvent(event);
    }

private:
    bool m_large = false;
};

// Six columns of a category tile over five value cells, all sized from the grid's width.
class BoardGrid : public QWidget
{
public:
    // Has no layout object: resizeEvent places the children itself, so the size policy must
    // announce that height depends on width.
    explicit BoardGrid(QWidget* parent = nullptr) : QWidget(parent)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    QList<CategoryTile*> tiles;
    QList<ValueCell*> cells; // column × 5 + row

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int cellHeight = JeopardyBoard::cellHeightFor(JeopardyBoard::cellWidthFor(width));
        // One gap is counted above each of the five rows, which puts the bottom edge exactly where
        // resizeEvent ends the last cell. Change both together.
        return JeopardyBoard::kCategoryHeight + 5 * (cellHeight + JeopardyBoard::kGap);
    }
    QSize sizeHint() const override { return {800, heightForWidth(800)}; }
    QSize minimumSizeHint() const override { return {6 * 24 + 40, heightForWidth(6 * 24 + 40)}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        const qreal c = JeopardyBoard::cellWidthFor(width());
        const int cellHeight = JeopardyBoard::cellHeightFor(c);
        // One decision for the whole board, taken from the unrounded cell width, so all tiles and
        // cells switch text size together.
        const bool large = c >= JeopardyBoard::kLargeTextFrom;
        // Both edges are rounded from the exact position rather than adding up rounded widths, so
        // errors do not build up across the board. With c at 100.4 and a gap of 8, column 0 runs
        // from 0 to 100 and column 1 from 108 to 209, a pixel wider.
        const auto left = [c](int column) { return int(std::round(column * (c + JeopardyBoard::kGap))); };
        const auto right = [c](int column) {
            return int(std::round(column * (c + JeopardyBoard::kGap) + c));
        };
        for (int column = 0; column < tiles.size(); ++column) {
            const int x = left(column);
            tiles[column]->setLarge(large);
            tiles[column]->setGeometry(x, 0, right(column) - x, JeopardyBoard::kCategoryHeight);
            for (int row = 0; row < 5; ++row) {
                ValueCell* cell = cells[column * 5 + row];
                cell->setLarge(large);
                const int y = JeopardyBoard::kCategoryHeight + JeopardyBoard::kGap +
                              row * (cellHeight + JeopardyBoard::kGap);
                cell->setGeometry(x, y, right(column) - x, cellHeight);
                // Comes after setLarge and setGeometry because the face depends on both the text
                // size and the cell's final size.
                cell->prepareFace();
            }
        }
    }
};

} // namespace

int JeopardyBoard::cellHeightFor(qreal cellWidth)
{
    // A width of 100 gives 55. The limits take over below about 87 and above about 131: 80 would
    // give 44 and becomes 48, 140 would give 77 and becomes 72.
    return int(std::round(std::clamp(0.55 * cellWidth, 48.0, 72.0)));
}

JeopardyBoard::JeopardyBoard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("jeopardy-board"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xl);

    auto* heading = new QWidget;
    auto* headingLayout = new BreakpointLayout(640, BreakpointLayout::Mode::LeadFills, heading);
    headingLayout->setSpacing(space::xs);
    auto* title = new TextLabel;
    applyRole(title, TypeRole::Title);
    title->setText(QStringLiteral("Adventurer's Round"));
    headingLayout->addWidget(title);
    TextLabel* note =
        mutedText(QStringLiteral("Choose a category and value. Daily Doubles are hidden on the board."),
                  TypeRole::Detail);
    headingLayout->addWidget(note);
    column->addWidget(heading);

    auto* grid = new BoardGrid;
    grid->setObjectName(QStringLiteral("jeopardy-grid"));
    // BoardGrid is known only inside this source file, so the other methods cast m_grid back to
    // it; nothing else may be stored there.
    m_grid = grid;
    const QList<JeopardyCategory>& categories = jeopardyCategories();
    for (int c = 0; c < categories.size(); ++c) {
        auto* tile = new CategoryTile(categories.at(c).name, grid);
        tile->setObjectName(QStringLiteral("jeopardy-category-%1").arg(c));
        grid->tiles.append(tile);
        for (int r = 0; r < 5; ++r) {
            // Rows run from $200 at the top to $1000 at the bottom.
            auto* cell = new ValueCell((r + 1) * 200, grid);
            cell->setObjectName(QStringLiteral("jeopardy-cell-%1-%2").arg(c).arg(r));
            connect(cell, &QAbstractButton::clicked, this, [this, c, r] { emit cellClicked(c, r); });
            // Appending row by row within each category is what makes column × 5 + row the right
            // index; column 2, row 3 is cell 13.
            grid->cells.append(cell);
        }
    }
    column->addWidget(grid);
}

// Can be called with any state at any time: cells reopen as well as close, and those already right
// return early. The list is indexed without a check, so there must be a category for each of the
// state's columns.
void JeopardyBoard::showState(const JeopardyGameState& state)
{
    auto* grid = static_cast<BoardGrid*>(m_grid);
    for (int c = 0; c < JeopardyGameState::kColumns; ++c) {
        for (int r = 0; r < JeopardyGameState::kRows; ++r)
            static_cast<ValueCell*>(grid->cells[c * 5 + r])->setScored(state.answered(c, r));
    }
}

QWidget* JeopardyBoard::cell(int column, int row) const
{
    // An index outside the list gives null, but the row must stay within 0 to 4: row 5 of column 0
    // is index 5, the top cell of column 1.
    return static_cast<BoardGrid*>(m_grid)->cells.value(column * 5 + row);
}

TextLabel* JeopardyBoard::categoryLabel(int column) const
{
    CategoryTile* tile = static_cast<BoardGrid*>(m_grid)->tiles.value(column);
    // A column without a tile yields null instead of a label.
    return tile ? tile->label() : nullptr;
}

} // namespace rurevuru

#include "moc_jeopardy_board.cpp"
