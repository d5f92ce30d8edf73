/*
 * Draws a row of round numbered buttons and reports which one was clicked. A click only emits
 * chipClicked; the highlight moves when the owner answers with setCurrent, so the owner can refuse
 * a jump. setCurrent sorts the chips into done, current and ahead by comparing their index with
 * the new one, and a chip repaints only if its place changed.
 */
#include "features/characters/creator/wizard_stepper.h"

#include "theme/app_theme.h"
#include "theme/focus_ring.h"
#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/painted_button.h"

#include <QHBoxLayout>
#include <QPainter>

namespace rurevuru::creator {

namespace {

// One numbered circle; the stepper tells it where it stands.
class StepChip : public PaintedButton
{
public:
    enum class Place { done, current, ahead };

    StepChip(int number, const QString& label) : m_number(number)
    {
        // The circle shows just a number, so the step's name reaches the user through the tooltip
        // and, for screen readers, the accessible name.
        setToolTip(label);
        setAccessibleName(label);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setFixedSize(WizardStepper::kChip, WizardStepper::kChip);
    }

    void setPlace(Place place)
    {
        if (m_place == place)
            return;
        m_place = place;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTokens& tokens = tokensFor(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        constexpr qreal ring = 1.5;
        // A pen is centred on its path, so the circle is inset by half the ring's width, 0.75, to
        // keep the stroke inside the widget instead of clipped at its edge.
        const QRectF circle = QRectF(rect()).adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2);
        const bool current = m_place == Place::current;
        QColor fill = current ? tokens.primary : Qt::transparent;
        // The current chip keeps its primary fill even while active, because its number is drawn
        // in the colour meant for that fill.
        if (!current && isActive())
            fill = tokens.accent;
        painter.setPen(QPen(m_place == Place::ahead ? tokens.border : tokens.primary, ring));
        painter.setBrush(fill);
        painter.drawEllipse(circle);
        if (showsKeyboardFocus(this)) {
            painter.setPen(QPen(tokens.ring, 2));
            painter.setBrush(Qt::NoBrush);
            // The focus ring lies inside the step ring, so both stay visible: in a 32-pixel chip
            // the outer circle is 30.5 across and this one 25.5.
            painter.drawEllipse(circle.adjusted(2.5, 2.5, -2.5, -2.5));
        }
        painter.setFont(roleFont(TypeRole::DetailStrong));
        painter.setPen(current ? tokens.primaryForeground : tokens.foreground);
        painter.drawText(QRectF(rect()), Qt::AlignCenter, QString::number(m_number));
    }

private:
    int m_number;
    Place m_place = Place::ahead;
};

} // namespace

WizardStepper::WizardStepper(const QStringList& labels, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(space::md);
    for (int index = 0; index < labels.size(); ++index) {
        auto* chip = new StepChip(index + 1, labels.at(index));
        chip->setObjectName(QStringLiteral("creatorStepChip%1").arg(index + 1));
        row->addWidget(chip);
        m_chips.append(chip);
        // index is captured by value, so the signal carries the 0-based position while the chip
        // shows index + 1.
        connect(chip, &QAbstractButton::clicked, this, [this, index] { emit chipClicked(index); });
    }
    row->addStretch(1);
    // setCurrent returns early when the index is unchanged, and m_current starts at 0. Without
    // this -1 the call below would do nothing and the first chip would stay in its initial ahead
    // place.
    m_current = -1;
    setCurrent(0);
}

void WizardStepper::setCurrent(int index)
{
    if (m_current == index)
        return;
    // The index is stored unclamped: -1 leaves every chip ahead, and one past the end marks them
    // all done.
    m_current = index;
    for (int i = 0; i < m_chips.size(); ++i) {
        const auto place = i < index    ? StepChip::Place::done
                           : i == index ? StepChip::Place::current
                                        : StepChip::Place::ahead;
        // The cast holds because the constructor alone fills m_chips, and only with StepChip
        // objects.
        static_cast<StepChip*>(m_chips.at(i))->setPlace(place);
    }
}

QAbstractButton* WizardStepper::chip(int index) const
{
    return index >= 0 && index < m_chips.size() ? m_chips.at(index) : nullptr;
}

} // namespace rurevuru::creator

#include "moc_wizard_stepper.cpp"
