#pragma once

#include <QWidget>

namespace rurevuru {

class TextLabel;

// One ability of a lite NPC: its short label, the score as stored and the signed modifier,
// centred in a bordered box on the card fill.
class AbilityBox : public QWidget
{
    Q_OBJECT

public:
    AbilityBox(const QString& label, int score, QWidget* parent = nullptr);

    void setScore(int score);
    int score() const { return m_score; }
    TextLabel* labelText() const { return m_label; }
    TextLabel* scoreText() const { return m_scoreText; }
    TextLabel* modifierText() const { return m_modifier; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_score = 0;
    TextLabel* m_label;
    TextLabel* m_scoreText;
    TextLabel* m_modifier;
};

} // namespace rurevuru
