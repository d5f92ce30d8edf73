#pragma once

#include "features/games/game_catalog.h"

#include "theme/app_tokens.h"

#include <QAbstractButton>
#include <QFont>
#include <QPixmap>

namespace rurevuru {

// One game on the hub: its icon, title and description, and a chevron. The whole card is
// one control: a click, Enter or Space opens the game. Its texts are painted by the card
// itself: a hub of many cards styles one widget per card rather than three.
class GameHubCard : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kRadius = 10;
    static constexpr int kIconBox = 36;

    // What a card's box looks like: its colours, and the outline's width.
    struct BoxLook
    {
        QRgb fill = 0;
        QRgb outline = 0;
        QRgb tile = 0;
        QRgb chevron = 0;
        int pen = 1;

        bool operator==(const BoxLook&) const = default;
    };

    explicit GameHubCard(const GameInfo& info, QWidget* parent = nullptr);

    const GameInfo& info() const { return m_info; }
    // The width the title and the description take on a card this wide.
    static int textWidthAt(int width);
    // Whether the description reads whole in its two lines on a card this wide.
    bool readsWholeAt(int width) const;
    // Whether the title or the description is cut with an ellipsis at the card's width.
    bool cutsText() const;

    // Shapes the title and the description on one line, as the grid's first layout and the
    // first paint need them: a hub shapes its texts in the turn that makes it, a turn lighter
    // than the ones that style, lay out and paint it.
    void shapeTexts() const;

    // The height of a card whose description takes both its lines: the tallest a card gets.
    int tallestHeight() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Where the title and the description stand at the card's size.
    QRect titleRect() const;
    QRect descriptionRect() const;
    // The lines the description takes at a text width, at most two.
    int descriptionLinesAt(int textWidth) const;
    // The description's width on one line.
    qreal descriptionLineWidth() const;
    bool titleIsCut() const;
    void paintTexts(QPainter& painter, const AppTokens& tokens);
    // The card's box, icon tile and chevron at its size, under the pointer or not, ringed or not.
    QPixmap box(const AppTokens& tokens, bool lit, bool focused);

    GameInfo m_info;
    QFont m_titleFont;
    QFont m_descriptionFont;
    bool m_hovered = false;
    QPixmap m_box;
    BoxLook m_boxLook;
    QSize m_boxSize;
    qreal m_boxRatio = 0;
};

} // namespace rurevuru
