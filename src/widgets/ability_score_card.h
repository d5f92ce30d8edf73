#pragma once

#include <QWidget>

namespace rurevuru {

class TextLabel;

// One ability of the character sheet: key, score (tabular figures), signed modifier and
// the ability's full name, centred in a bordered box.
class AbilityScoreCard : public QWidget
{
    Q_OBJECT

public:
    AbilityScoreCard(const QString& ability, int score, int modifier, const QString& name,
                     QWidget* parent = nullptr);

    // The card of a score with the modifier the rules give it.
    static AbilityScoreCard* forScore(const QString& ability, int score, const QString& name,
                                      QWidget* parent = nullptr);

    // Shows another score and modifier in place.
    void setScore(int score, int modifier);

    TextLabel* keyText() const { return m_key; }
    TextLabel* modifierText() const { return m_modifier; }
    TextLabel* nameText() const { return m_name; }
    QString scoreText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextLabel* m_key;
    QWidget* m_score;
    TextLabel* m_modifier;
    TextLabel* m_name;
};

} // namespace rurevuru
