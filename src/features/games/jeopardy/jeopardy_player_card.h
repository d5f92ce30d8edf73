#pragma once

#include <QWidget>

namespace rurevuru {

class AppTextField;
class TextLabel;

// One player's seat: the seat number, the name field and the score. The card of the
// player whose turn it is carries the primary outline.
class JeopardyPlayerCard : public QWidget
{
    Q_OBJECT

public:
    JeopardyPlayerCard(int seat, const QString& name, QWidget* parent = nullptr);

    AppTextField* nameField() const { return m_name; }
    TextLabel* scoreLabel() const { return m_score; }
    void setScore(int score);
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }

signals:
    void nameEdited(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppTextField* m_name;
    TextLabel* m_score;
    bool m_highlighted = false;
};

} // namespace rurevuru
