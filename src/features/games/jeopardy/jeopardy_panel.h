#pragma once

#include <QColor>
#include <QWidget>

namespace rurevuru {

class TextLabel;

// A rounded panel in one of the board's fixed colours with a centred white text: the clue
// on screen, the final round's clue.
class JeopardyPanel : public QWidget
{
    Q_OBJECT

public:
    JeopardyPanel(const QColor& fill, int textSize, QWidget* parent = nullptr);

    void setText(const QString& text);
    TextLabel* label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    TextLabel* m_label;
};

} // namespace rurevuru
