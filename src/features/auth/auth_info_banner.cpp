/*
 * Paints a rounded box behind a wrapped text label. The message is kept twice: as given in
 * m_message, which message() returns, and in the label with its line breaks converted for display.
 * The error flag is fixed at construction and selects the text, fill and border colours.
 */
#include "features/auth/auth_info_banner.h"

#include "features/auth/auth_form_layout.h"
#include "theme/box_shadow_painter.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"

#include <QPainter>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

// The wrapped text breaks lines only at a line separator, not at a line feed.
QString shownText(QString message)
{
    // The parameter is a copy, so replacing in place leaves the caller's string and m_message with
    // their line feeds.
    return message.replace(QLatin1Char('\n'), QChar::LineSeparator);
}

} // namespace

AuthInfoBanner::AuthInfoBanner(const QString& message, bool error, QWidget* parent)
    : QWidget(parent), m_message(message), m_error(error)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Wrapped text grows taller as the box narrows, so the policy declares that height depends on
    // width; heightForWidth() supplies the number.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(space::lg, space::mdLg, space::lg, space::mdLg);
    m_text = new TextLabel(shownText(message), TextRole::BodyMedium, this);
    m_text->setLineHeight(1.43);
    m_text->setWordWrap(true);
    m_text->setColorToken(error ? &AppTokens::destructive : &AppTokens::foreground);
    layout->addWidget(m_text);
}

QString AuthInfoBanner::message() const
{
    return m_message;
}

void AuthInfoBanner::setMessage(const QString& message)
{
    m_message = message;
    m_text->setText(shownText(message));
    // A new message may wrap to a different number of lines, so the parent layout is told to ask
    // for the height again.
    updateGeometry();
}

QColor AuthInfoBanner::fillColor() const
{
    const AppTokens& t = tokensFor(this);
    // A weight of 0.9 leaves a tenth of the destructive colour: a channel of 200 against a
    // background of 250 gives 245.
    return m_error ? lerpColor(t.destructive, t.background, 0.9) : t.muted;
}

QColor AuthInfoBanner::borderColor() const
{
    const AppTokens& t = tokensFor(this);
    return m_error ? lerpColor(t.destructive, t.border, 0.7) : t.border;
}

int AuthInfoBanner::heightForWidth(int width) const
{
    // The layout's answer covers the wrapped label plus the margins set in the constructor.
    return layout()->totalHeightForWidth(width);
}

void AuthInfoBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedBox(painter, QRectF(rect()), kRadius, fillColor(), borderColor());
}

} // namespace rurevuru

#include "moc_auth_info_banner.cpp"
