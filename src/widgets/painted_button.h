#pragma once

#include <QAbstractButton>
#include <QColor>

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
    // Hovered or held down, and enabled: a disabled button never looks active.
    bool isActive() const { return isEnabled() && (m_hovered || isDown()); }
    // Fills the whole button, corner radius 8: accent while active, otherwise a faint ring
    // while focus came by keyboard, otherwise nothing; a disabled button is never filled.
    void paintFill(QPainter& painter, const AppTokens& tokens, bool active) const;
    // The glyph's colour: the resting colour, dimmed while the button is disabled.
    QColor glyphColor(const QColor& resting) const;

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHovered(bool hovered);

    bool m_hovered = false;
};

} // namespace rurevuru
