#pragma once

#include <QAbstractButton>

namespace rurevuru {

class TextLabel;

// One saving throw or skill: the proficiency mark, the bonus, the label and, for skills,
// the ability. The whole row is one button that toggles the proficiency.
class CheckRow : public QAbstractButton
{
    Q_OBJECT

public:
    CheckRow(const QString& label, const QString& ability, QWidget* parent = nullptr);

    void setState(bool proficient, const QString& bonus);
    bool isProficient() const { return m_proficient; }
    TextLabel* markText() const { return m_mark; }
    TextLabel* bonusText() const { return m_bonus; }
    TextLabel* labelText() const { return m_label; }
    TextLabel* abilityText() const { return m_ability; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_proficient = false;
    bool m_hovered = false;
    TextLabel* m_mark;
    TextLabel* m_bonus;
    TextLabel* m_label;
    TextLabel* m_ability = nullptr;
};

// The face of the proficiency marks: the interface face has no circles, so faces that do
// follow it.
QFont checkMarkFont();
// Measures both marks in their face. The first measure in the program loads the faces that
// carry them, a few milliseconds; later ones find them loaded.
void shapeCheckMarks();

} // namespace rurevuru
