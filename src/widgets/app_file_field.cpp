/*
 * Paints a file chooser row by hand and puts it into a captioned form field. The row's setters
 * store a text or a flag and ask for a repaint, and the paint code works out the button part, the
 * shown text and the highlight from that state. A click runs from the row's clicked signal to the
 * field's pick signal. No file picker is opened here, so the shown name changes only through
 * setFileName().
 */
#include "widgets/app_file_field.h"

#include "theme/app_theme.h"
#include "theme/box_shadow_painter.h"
#include "theme/focus_ring.h"
#include "theme/kept_text.h"
#include "theme/theme_controller.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace rurevuru {
namespace {

constexpr int kRowHeight = 36;
constexpr int kSidePadding = 8;
constexpr int kButtonPaddingX = 10;

QFont buttonFont()
{
    return appFont(13, 400);
}

QFont fileFont()
{
    return appFont(14, 400);
}

} // namespace

AppFileRow::AppFileRow(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kRowHeight);
}

void AppFileRow::setFileName(const QString& fileName)
{
    m_fileName = fileName;
    update();
}

void AppFileRow::setButtonLabel(const QString& label)
{
    m_buttonLabel = label;
    updateGeometry();
    update();
}

void AppFileRow::setEmptyLabel(const QString& label)
{
    m_emptyLabel = label;
    update();
}

void AppFileRow::setGap(int gap)
{
    m_gap = gap;
    updateGeometry();
    update();
}

void AppFileRow::setFilled(bool filled)
{
    m_filled = filled;
    update();
}

bool AppFileRow::hasFile() const
{
    // A name of only white space counts as no file, so shownText() falls back to the empty label
    // and the text is painted muted.
    return !m_fileName.trimmed().isEmpty();
}

QString AppFileRow::shownText() const
{
    return hasFile() ? m_fileName.trimmed() : m_emptyLabel;
}

QSize AppFileRow::sizeHint() const
{
    const qreal button = QFontMetricsF(buttonFont()).horizontalAdvance(m_buttonLabel);
    const qreal text = QFontMetricsF(fileFont()).horizontalAdvance(shownText());
    // The sum follows paintEvent(): row padding 16, button padding 20, the button's two border
    // pixels, then the texts and the gap. With a 60-wide button label, a gap of 8 and a 100-wide
    // name it is 206.
    return {int(std::ceil(2 * kSidePadding + 2 * kButtonPaddingX + 2 + button + m_gap + text)), kRowHeight};
}

QSize AppFileRow::minimumSizeHint() const
{
    const qreal button = QFontMetricsF(buttonFont()).horizontalAdvance(m_buttonLabel);
    // The same sum without the file text: at this width the button part still fits whole and the
    // name has no room left.
    return {int(std::ceil(2 * kSidePadding + 2 * kButtonPaddingX + 2 + button + m_gap)), kRowHeight};
}

void AppFileRow::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AppFileRow::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void AppFileRow::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect());
    // m_hovered can still be set when the row is disabled under the pointer, so the enabled state
    // is tested as well.
    const bool highlighted = isEnabled() && (m_hovered || isDown());
    const QColor border = showsKeyboardFocus(this) ? tokens.ring : tokens.input;
    const QColor rest = m_filled ? tokens.background : QColor(Qt::transparent);
    paintRoundedBox(painter, frame, 8, highlighted ? tokens.accent : rest, border);

    // The button part: drawn only, the row takes the click.
    const QFontMetricsF buttonMetrics(buttonFont());
    const qreal buttonTextHeight = 13 * 1.2;
    const qreal buttonWidth = buttonMetrics.horizontalAdvance(m_buttonLabel) + 2 * kButtonPaddingX;
    const qreal buttonHeight = buttonTextHeight + 8 + 2;
    // The button is 15.6 + 8 + 2 = 25.6 high, which leaves 5.2 above and below it in the 36-high
    // row.
    const QRectF button(kSidePadding, (frame.height() - buttonHeight) / 2, buttonWidth + 2, buttonHeight);
    // Disabled (while the file is being read), the button part fades like a disabled button.
    painter.setOpacity(isEnabled() ? 1.0 : kDisabledOpacity);
    paintRoundedBox(painter, button, 4, tokens.secondary, tokens.border);
    painter.setFont(buttonFont());
    painter.setPen(tokens.secondaryForeground);
    drawTextKept(painter, button, Qt::AlignCenter, m_buttonLabel);
    // Back to full opacity, so that the file name doesn't fade with the button part.
    painter.setOpacity(1.0);

    const qreal textLeft = button.right() + m_gap;
    // With a 60-wide label and a gap of 8 the button ends at 90 and the text starts at 98; it
    // stops 8 before the row's right edge and is elided to that width.
    const QRectF textBox(textLeft, 0, frame.width() - kSidePadding - textLeft, frame.height());
    const QFontMetricsF metrics(fileFont());
    painter.setFont(fileFont());
    painter.setPen(hasFile() ? tokens.foreground : tokens.mutedForeground);
    drawTextKept(painter, textBox, Qt::AlignLeft | Qt::AlignVCenter,
                 elidedKept(fileFont(), shownText(), textBox.width()));
}

AppFileField::AppFileField(const QString& label, const QString& description, const QString& buttonLabel,
                           const QString& emptyLabel, QWidget* parent)
    : AppField(nullptr, label, description, false, parent), m_row(new AppFileRow(this))
{
    m_row->setButtonLabel(buttonLabel);
    m_row->setEmptyLabel(emptyLabel);
    connect(m_row, &QAbstractButton::clicked, this, &AppFileField::pick);
    // The base class was given no child because the row takes this field as its parent, so the row
    // is placed in the layout only now.
    setChild(m_row);
}

void AppFileField::setFileName(const QString& fileName)
{
    m_row->setFileName(fileName);
}

} // namespace rurevuru

#include "moc_app_file_field.cpp"
