#pragma once

#include "features/characters/turn_flow/action_flow_dialog_state.h"
#include "widgets/keyed_row_list.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace rurevuru {

class ChoiceTile;
class FlowNode;
class GuideBtn;
class TextLabel;

// The walk-through's current step: its badge, heading and text, its choices, the picked
// action with its explanation, and its buttons in a wrapping row. It is brought up to date in
// place: a new step changes texts and reuses the tiles and buttons it has.
class GuideStep : public QWidget
{
    Q_OBJECT

public:
    GuideStep(std::function<void(const WalkChoice&)> onChoose, std::function<void(const WalkButton&)> onPress,
              QWidget* parent = nullptr);
    ~GuideStep() override;

    void showStep(const WalkStep& step);

    FlowNode* badge() const { return m_badge; }
    TextLabel* heading() const { return m_heading; }
    TextLabel* text() const { return m_text; }
    TextLabel* contentNote() const { return m_note; }
    TextLabel* pickLine() const { return m_pick; }
    TextLabel* howLine() const { return m_how; }
    QList<ChoiceTile*> tiles() const { return m_tiles->rows(); }
    QList<GuideBtn*> buttons() const { return m_buttons->rows(); }

private:
    std::function<void(const WalkChoice&)> m_onChoose;
    std::function<void(const WalkButton&)> m_onPress;
    WalkStep m_step;
    FlowNode* m_badge;
    TextLabel* m_heading;
    TextLabel* m_text;
    TextLabel* m_note;
    TextLabel* m_pick;
    TextLabel* m_how;
    std::unique_ptr<KeyedRowList<WalkChoice, ChoiceTile>> m_tiles;
    std::unique_ptr<KeyedRowList<WalkButton, GuideBtn>> m_buttons;
};

} // namespace rurevuru
