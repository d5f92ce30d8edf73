#pragma once

#include <QAbstractButton>

class QPainter;

namespace rurevuru {

struct AppTokens;

// A button that paints itself: it follows the pointer's hover and fills its rounded square
// the way every painted button of the theme does.
class PaintedButton : public QAbstractButton
{
    Q_OBJECT

public:
    using QAbstractButton::QAbstractButton;

protected:
    bool isHovered() const { return m_hovered; }
    // Fills the whole button, corner radius 8: accent while active, otherwise a faint ring
    // while focus came by keyboard, otherwise nothing.
    void paintFill(QPainter& painter, const AppTokens& tokens, bool active) const;

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_hovered = false;
};

} // namespace rurevuru
