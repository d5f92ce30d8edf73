/*
 * Lets the user mix an opaque colour with three sliders and hands the result to a callback through
 * a dialog. The working colour is the single source of truth: a moved slider reads it as HSV,
 * replaces one component and passes the result to take(), which stores it and calls render() to
 * set all sliders and the preview from it again. pickCustomColor() wraps the picker in a dialog
 * and reads the colour when "Apply" is clicked.
 */
#include "features/settings/custom_color_picker.h"

#include "theme/box_shadow_painter.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"
#include "widgets/app_dialog.h"
#include "widgets/app_dialog_result.h"

#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace rurevuru {

namespace {

constexpr int kPreviewRadius = 8;

// The working colour as a bar, outlined in border.
class ColourPreview : public QWidget
{
public:
    // Keeps a pointer to the picker's colour and not a copy, so a changed colour needs only a
    // repaint. The colour has to outlive the painting of this widget.
    explicit ColourPreview(const QColor* colour) : m_colour(colour)
    {
        setFixedHeight(CustomColorPicker::kPreviewHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintRoundedBox(painter, QRectF(rect()), kPreviewRadius, *m_colour, tokensFor(this).border);
    }

private:
    const QColor* m_colour;
};

QSlider* slider(const QString& name, const QString& label, int maximum)
{
    auto* s = new QSlider(Qt::Horizontal);
    s->setObjectName(name);
    // The visible caption is a separate label that labelled() adds, so the slider carries its own
    // name for assistive tools.
    s->setAccessibleName(label);
    s->setRange(0, maximum);
    return s;
}

QWidget* labelled(const QString& label, QSlider* slider)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xs);
    auto* caption = new TextLabel(label, TextRole::BodySmall);
    applyRole(caption, TypeRole::Detail);
    caption->setColorToken(&AppTokens::mutedForeground);
    column->addWidget(caption);
    column->addWidget(slider);
    return box;
}

} // namespace

CustomColorPicker::Hsv CustomColorPicker::hsvOf(const QColor& colour)
{
    const QColor hsv = colour.toHsv();
    // A grey has no hue (Qt reads -1): the slider shows 0.
    const qreal hue = hsv.hsvHueF();
    // Hue is rounded to whole degrees, so 0.5 becomes 180 and anything from 359.5 degrees up
    // becomes 360. Saturation and value stay unrounded here.
    return {hue < 0 ? 0 : int(std::lround(hue * kHueMax)), hsv.hsvSaturationF(), hsv.valueF()};
}

// Clamps each component first, as Qt gives an invalid colour for values out of range. The
// remainder turns hue 360 into 0, the same red, while 120 becomes 120 / 360, a third of the
// circle.
QColor CustomColorPicker::colourOf(const Hsv& hsv)
{
    // A plain RGB colour: one held as HSV would remember the hue and saturation of a grey.
    return QColor::fromHsvF(qBound(0, hsv.hue, kHueMax) % kHueMax / qreal(kHueMax),
                            qBound(0.0, hsv.saturation, 1.0), qBound(0.0, hsv.value, 1.0), 1.0)
        .toRgb();
}

// The preview takes the address of m_colour, which is declared before it and so is already set.
CustomColorPicker::CustomColorPicker(const QColor& start, QWidget* parent)
    : QWidget(parent), m_colour(start), m_preview(new ColourPreview(&m_colour)),
      m_hue(slider(QStringLiteral("customColorHue"), QStringLiteral("Hue"), kHueMax)),
      m_saturation(slider(QStringLiteral("customColorSaturation"), QStringLiteral("Saturation"), kUnitSteps)),
      m_value(slider(QStringLiteral("customColorBrightness"), QStringLiteral("Brightness"), kUnitSteps))
{
    // Any transparency in the start colour is dropped. Otherwise the colour stays exactly as given
    // until a slider moves, even where the sliders can only show it rounded.
    m_colour.setAlpha(255);
    m_preview->setObjectName(QStringLiteral("customColorPreview"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::md);
    column->addWidget(m_preview);
    // Adds to the layout's own md spacing, so the gap under the preview comes to xl in all.
    column->addSpacing(space::xl - space::md);
    column->addWidget(labelled(QStringLiteral("Hue"), m_hue));
    column->addWidget(labelled(QStringLiteral("Saturation"), m_saturation));
    column->addWidget(labelled(QStringLiteral("Brightness"), m_value));

    connect(m_hue, &QSlider::valueChanged, this, [this](int hue) {
        Hsv hsv = hsvOf(m_colour);
        hsv.hue = hue;
        take(hsv);
    });
    connect(m_saturation, &QSlider::valueChanged, this, [this](int steps) {
        Hsv hsv = hsvOf(m_colour);
        // Divides by a qreal because two integers would give 0 for every step below the last; 250
        // steps become 0.25.
        hsv.saturation = steps / qreal(kUnitSteps);
        take(hsv);
    });
    connect(m_value, &QSlider::valueChanged, this, [this](int steps) {
        Hsv hsv = hsvOf(m_colour);
        hsv.value = steps / qreal(kUnitSteps);
        take(hsv);
    });
    render();
}

void CustomColorPicker::take(const Hsv& hsv)
{
    m_colour = colourOf(hsv);
    render();
}

void CustomColorPicker::render()
{
    const Hsv hsv = hsvOf(m_colour);
    // Without the blockers, setValue() would send valueChanged back into take() and replace the
    // colour by its rounded form: a saturation of 0.12345 shows as step 123 and would return as
    // 0.123.
    const QSignalBlocker hue(m_hue);
    const QSignalBlocker saturation(m_saturation);
    const QSignalBlocker value(m_value);
    m_hue->setValue(hsv.hue);
    m_saturation->setValue(int(std::lround(hsv.saturation * kUnitSteps)));
    m_value->setValue(int(std::lround(hsv.value * kUnitSteps)));
    m_preview->update();
}

AppDialog* pickCustomColor(QWidget* context, const QColor& start,
                           std::function<void(std::optional<QColor>)> done)
{
    auto* picker = new CustomColorPicker(start);
    picker->setObjectName(QStringLiteral("customColorPicker"));
    QPushButton* cancel = appButton(QStringLiteral("Cancel"), {.variant = ButtonVariant::Text,
                                                               .name = QStringLiteral("customColorCancel")});
    QPushButton* apply = appButton(QStringLiteral("Apply"), {.variant = ButtonVariant::Filled,
                                                             .name = QStringLiteral("customColorApply")});
    AppDialog::Options options;
    options.actions = {cancel, apply};
    // The dialog's padding is added on both sides, which leaves the picker its full fixed width.
    auto* dialog = new AppDialog(QStringLiteral("Custom theme color"), picker,
                                 CustomColorPicker::kWidth + 2 * AppDialog::kPadding, true, options);
    dialog->setObjectName(QStringLiteral("customColorDialog"));
    const AppDialogResult<QColor> result(dialog, context, std::move(done));
    // Both buttons share one result, captured by value, so it remains usable after this function
    // has returned. The colour is read at the click, not when the dialog opens.
    QObject::connect(cancel, &QPushButton::clicked, dialog, [result] { result.dismiss(); });
    QObject::connect(apply, &QPushButton::clicked, dialog,
                     [result, picker] { result.accept(picker->colour()); });
    dialog->open(context);
    return dialog;
}

} // namespace rurevuru

#include "moc_custom_color_picker.cpp"
