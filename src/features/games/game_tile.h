#pragma once

#include "theme/app_tokens.h"

#include <QAbstractButton>

#include <functional>

class QVariantAnimation;

namespace rurevuru {

class TextLabel;

// A rounded, clickable tile with a text: a bingo square, a trivia option. Its look is a
// small number the game sets (marked, right, wrong, ...); the game's palette turns a look
// into colours of the theme in force, and a change of look fades the fill over 200 ms.
// While it reacts to clicks, hovering it tints the fill with the accent.
class GameTile : public QAbstractButton
{
    Q_OBJECT

public:
    struct Colors
    {
        QColor fill;
        QColor outline; // transparent for none
    };
    using Palette = std::function<Colors(const AppTokens& tokens, int look)>;

    static constexpr int kFadeMs = 200;

    GameTile(Palette palette, qreal radius, QWidget* parent = nullptr);

    TextLabel* label() const { return m_label; }
    void setText(const QString& text);
    QString text() const;
    // Padding between the tile's edge and its text.
    void setPadding(int padding);

    int look() const { return m_look; }
    void setLook(int look);
    // Whether a click reaches the game (the tile stays drawn as it is).
    void setReactive(bool reactive);
    bool isReactive() const { return m_reactive; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Palette m_palette;
    qreal m_radius;
    TextLabel* m_label;
    QVariantAnimation* m_fade;
    int m_padding = 8;
    int m_look = 0;
    int m_previousLook = 0;
    bool m_reactive = true;
    bool m_hovered = false;
};

} // namespace rurevuru
