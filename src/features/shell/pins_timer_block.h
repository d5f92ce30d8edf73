#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>

class QPushButton;

namespace rurevuru {

class AppIconButton;
class PinsTimerController;
class PinsTimerInput;
class StateContainer;
class TextLabel;

// The table timer at the foot of the pins rail: open, with the editable time, start/pause,
// clear and the preset countdowns; or folded to one line. It shows what the timer value
// holds and sends every action to its controller.
class PinsTimerBlock : public QWidget
{
    Q_OBJECT

public:
    explicit PinsTimerBlock(StateContainer& container, QWidget* parent = nullptr);

    // mm:ss below one hour, then hh:mm:ss with at least two digits of hours.
    static QString fmt(std::int64_t ms);

    // Shows the timer as it is now.
    void refresh();

private:
    void buildOpenForm(PinsTimerController* controller);
    void buildFoldedForm(PinsTimerController* controller);
    void run(const std::function<void()>& action);

    StateContainer& m_container;
    bool m_wasRunning = false;
    QWidget* m_open;
    QWidget* m_folded;
    PinsTimerInput* m_input;
    TextLabel* m_foldedDisplay;
    AppIconButton* m_toggle;
    AppIconButton* m_foldedToggle;
};

} // namespace rurevuru
