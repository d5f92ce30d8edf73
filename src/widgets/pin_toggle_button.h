#pragma once

#include <QAbstractButton>

namespace rurevuru {

// The 32-pixel pin button of a pinnable entity. The pin is drawn in the primary colour
// while pinned; a press emits clicked and the page toggles the pin.
class PinToggleButton : public QAbstractButton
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
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_pinned;
    bool m_hovered = false;
};

// Whether a painted control should show the keyboard focus highlight now.
bool showsKeyboardFocus(const QWidget* widget);

} // namespace rurevuru
