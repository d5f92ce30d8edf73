#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QSlider;

namespace rurevuru {

class AppDialog;

// The body of the "Custom theme color" dialog: a preview bar of the working colour and
// sliders for its hue, saturation and brightness. The sliders are read afresh from the
// working colour at every change, so a grey or black shows hue 0; moving one replaces that
// one component and makes an opaque colour of the three.
class CustomColorPicker : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 320;
    static constexpr int kPreviewHeight = 48;
    // The integer sliders' steps: hue in whole degrees, the others in thousandths.
    static constexpr int kHueMax = 360;
    static constexpr int kUnitSteps = 1000;

    // One colour as the sliders show it.
    struct Hsv
    {
        int hue = 0;          // 0..360
        qreal saturation = 0; // 0..1
        qreal value = 0;      // 0..1
    };
    static Hsv hsvOf(const QColor& colour);
    static QColor colourOf(const Hsv& hsv);

    explicit CustomColorPicker(const QColor& start, QWidget* parent = nullptr);

    QColor colour() const { return m_colour; }
    QSlider* hueSlider() const { return m_hue; }
    QSlider* saturationSlider() const { return m_saturation; }
    QSlider* valueSlider() const { return m_value; }

private:
    void take(const Hsv& hsv);
    void render();

    QColor m_colour;
    QWidget* m_preview;
    QSlider* m_hue;
    QSlider* m_saturation;
    QSlider* m_value;
};

// Opens "Custom theme color" over context's window at start; done hears the working colour
// after "Apply" and nothing after "Cancel", Escape or a click beside the dialog.
AppDialog* pickCustomColor(QWidget* context, const QColor& start,
                           std::function<void(std::optional<QColor>)> done);

} // namespace rurevuru
