#pragma once

#include "widgets/painted_button.h"

namespace rurevuru {

class StateContainer;

// The icon button "Toggle theme" of the sign-in and public frames: a sun while the theme
// in effect is dark, a moon while it is light. A press stores the opposite of the theme in
// effect (not of the stored mode, which may be "system").
class ThemeToggleButton : public PaintedButton
{
    Q_OBJECT

public:
    static constexpr int kSize = 36;

    explicit ThemeToggleButton(StateContainer& container, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {kSize, kSize}; }
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The Lucide name shown now.
    QString iconName() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void toggle();

    StateContainer& m_container;
};

} // namespace rurevuru
