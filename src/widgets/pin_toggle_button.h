#pragma once

#include "widgets/painted_button.h"

namespace rurevuru {

// The 32-pixel pin button of a pinnable entity. The pin is drawn in the primary colour
// while pinned; a press emits clicked and the page toggles the pin.
class PinToggleButton : public PaintedButton
{
    Q_OBJECT

public:
    static constexpr int kSize = 32;

    explicit PinToggleButton(bool pinned, QWidget* parent = nullptr);

    bool isPinned() const { return m_pinned; }
    void setPinned(bool pinned);

    QSize sizeHint() const override { return {kSize, kSize}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Tooltip, accessible name and picture for the current state.
    void showState();

    bool m_pinned;
};

} // namespace rurevuru
