/*
 * Paints a value box that acts as one button and sets it in a labelled form field. The box keeps
 * its value as the button's text, so the size hint and the painting read the same string. A click
 * on it goes out as the field's tapped signal.
 */
#include "widgets/picker_field.h"

#include "theme/app_theme.h"
#include "theme/box_shadow_painter.h"
#include "theme/focus_ring.h"
#include "theme/kept_text.h"
#include "theme/theme_controller.h"

#include <QFontMetricsF>
#include <QPainter>

namespace rurevuru {
namespace {

constexpr int kPadLeft = 12;
constexpr int kPadRight = 8;
constexpr int kIconSize = 16;
constexpr int kIconGap = 8;

QFont valueFont()
{
    return appFont(14, 400);
}

} // namespace

PickerBox::PickerBox(const QString& value, IconId icon, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon)
{
    setText(value);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight);
}

void PickerBox::setValue(const QString& value)
{
    if (value == text())
        return;
    setText(value);
    setAccessibleName(value);
    update();
}

QSize PickerBox::sizeHint() const
{
    const qreal width = QFontMetricsF(valueFont()).horizontalAdvance(text());
    // The extra 1 makes up for int() cutting the fraction. A text 50.4 wide gives 95.4, cut to 95,
    // which leaves 51 for the text, so it is not elided.
    return {int(kPadLeft + width + kIconGap + kIconSize + kPadRight + 1), kHeight};
}

QSize PickerBox::minimumSizeHint() const
{
    // Counts no text: at 12 + 8 + 16 + 8 = 44 wide the value has no room left and only the icon
    // fits.
    return {kPadLeft + kIconGap + kIconSize + kPadRight, kHeight};
}

void PickerBox::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PickerBox::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PickerBox::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect());
    const QColor rest = isDarkTheme(this) ? tokens.card : tokens.background;
    // isEnabled() keeps a disabled box at its resting colour even while m_hovered is set.
    const QColor fill = (m_hovered || isDown()) && isEnabled() ? lerpColor(rest, tokens.accent, 0.6) : rest;
    paintRoundedBox(painter, frame, 8, fill, showsKeyboardFocus(this) ? tokens.ring : tokens.input);

    const QRectF icon(frame.right() - kPadRight - kIconSize, 0, kIconSize, frame.height());
    Icons::paint(painter, icon, m_icon, tokens.mutedForeground, kIconSize);
    // Below 44 wide the difference turns negative; qMax holds the text's width at 0.
    const QRectF textBox(kPadLeft, 0, qMax(0.0, icon.left() - kIconGap - kPadLeft), frame.height());
    painter.setFont(valueFont());
    painter.setPen(isEnabled() ? tokens.foreground : withOpacity(tokens.foreground, kDisabledOpacity));
    drawTextKept(painter, textBox, Qt::AlignLeft | Qt::AlignVCenter,
                 elidedKept(valueFont(), text(), textBox.width()));
}

PickerField::PickerField(const QString& label, const QString& value, IconId icon, QWidget* parent)
    : AppField(nullptr, label, QString(), false, parent), m_box(new PickerBox(value, icon, this))
{
    connect(m_box, &QAbstractButton::clicked, this, &PickerField::tapped);
    // The base is constructed before the box exists, so it starts with a null child and gets the
    // box here.
    setChild(m_box);
}

} // namespace rurevuru

#include "moc_picker_field.cpp"
