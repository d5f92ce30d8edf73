#pragma once

#include <QList>
#include <QWidget>

class QPushButton;

namespace rurevuru {

class JeopardyGameState;
class JeopardyPanel;
class TextLabel;

// The open clue: its category and value, the clue (or, once revealed, the response) and
// the host's scoring of each player.
class JeopardyClueCard : public QWidget
{
    Q_OBJECT

public:
    explicit JeopardyClueCard(QWidget* parent = nullptr);

    void showState(const JeopardyGameState& state);
    // The players' names only, as they are typed.
    void showNames(const JeopardyGameState& state);

    TextLabel* heading() const { return m_heading; }
    JeopardyPanel* panel() const { return m_panel; }

signals:
    void closeRequested();
    void revealRequested();
    void awarded(bool correct, int player);

protected:
    void changeEvent(QEvent* event) override;

private:
    TextLabel* m_heading;
    JeopardyPanel* m_panel;
    QPushButton* m_reveal;
    QWidget* m_scoring;
    QList<TextLabel*> m_names;
};

} // namespace rurevuru
