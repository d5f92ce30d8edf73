#pragma once

#include "features/games/game_catalog.h"

#include <QAbstractButton>

namespace rurevuru {

class TextLabel;

// One game on the hub: its icon, title and description, and a chevron. The whole card is
// one control: a click, Enter or Space opens the game.
class GameHubCard : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kRadius = 10;
    static constexpr int kIconBox = 36;

    explicit GameHubCard(const GameInfo& info, QWidget* parent = nullptr);

    const GameInfo& info() const { return m_info; }
    TextLabel* titleLabel() const { return m_title; }
    TextLabel* descriptionLabel() const { return m_description; }

    // Whether the description reads whole in its two lines on a card this wide.
    bool readsWholeAt(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    GameInfo m_info;
    TextLabel* m_title;
    TextLabel* m_description;
    bool m_hovered = false;
};

} // namespace rurevuru
