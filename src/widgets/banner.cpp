/*
 * Shows a wrapped message on a translucent rounded fill picked by the error flag. The text colour
 * also depends on the theme, so setError(), style and palette changes and each paint go through
 * followTheme(). That method hands the label a colour only when it differs from m_textColor, the
 * last one applied.
 */
#include "widgets/banner.h"

#include "theme/box_shadow_painter.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace rurevuru {

Banner::Banner(const QString& text, bool isError, QWidget* parent)
    : QWidget(parent), m_label(new TextLabel(text, TextRole::BodyMedium, this)), m_error(isError)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(space::lg, space::mdLg, space::lg, space::mdLg);
    applyRole(m_label, TypeRole::Body);
    m_label->setWordWrap(true);
    m_label->setObjectName(QStringLiteral("bannerText"));
    layout->addWidget(m_label);
    // Gives the label its first colour, so it must come after m_label is set up.
    setError(isError);
}

QString Banner::text() const
{
    return m_label->text();
}

void Banner::setText(const QString& text)
{
    m_label->setText(text);
    // The new text may wrap to a different number of lines, so the parent layout has to ask for
    // the height again.
    updateGeometry();
}

void Banner::setError(bool isError)
{
    m_error = isError;
    // An invalid colour equals neither result of textColor(), so followTheme() cannot return
    // early.
    m_textColor = QColor();
    followTheme();
    update();
}

QColor Banner::fillColor() const
{
    QColor fill = QColor::fromRgba(m_error ? kErrorFill : kSuccessFill);
    fill.setAlphaF(kFillOpacity);
    return fill;
}

QColor Banner::textColor() const
{
    if (!themeFor(this).isDark())
        return QColor::fromRgba(m_error ? kErrorFill : kSuccessFill);
    return QColor::fromRgba(m_error ? kErrorText : kSuccessText);
}

int Banner::heightForWidth(int width) const
{
    // The layout's total includes its margins, which the label's own height would leave out.
    return layout()->totalHeightForWidth(width);
}

void Banner::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A theme change restyles the window, and the text follows the theme's brightness.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        followTheme();
}

void Banner::followTheme()
{
    const QColor color = textColor();
    if (color == m_textColor)
        return;
    m_textColor = color;
    m_label->setFixedColor(color);
}

void Banner::paintEvent(QPaintEvent*)
{
    followTheme(); // the theme may have changed while the banner was hidden
    QPainter painter(this);
    paintRoundedBox(painter, QRectF(rect()), kRadius, fillColor(), tokensFor(this).border);
}

} // namespace rurevuru

#include "moc_banner.cpp"
