/*
 * Shows a wrapped message in the destructive color on a faint rounded box, and leaves the layout
 * whenever the message is empty. The label holds the text and the widget's own hidden flag says
 * whether it counts.
 */
#include "features/characters/creator/creator_notice.h"

#include "theme/app_theme.h"
#include "theme/box_shadow_painter.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QPainter>
#include <QVBoxLayout>

namespace rurevuru::creator {

CreatorNotice::CreatorNotice(QWidget* parent) : QWidget(parent)
{
    m_text = new TextLabel({}, TextRole::BodyMedium);
    m_text->setObjectName(QStringLiteral("creatorNoticeText"));
    m_text->setTextFont(roleFont(TypeRole::Detail));
    m_text->setColorToken(&AppTokens::destructive);
    m_text->setWordWrap(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(space::lg, space::mdLg, space::lg, space::mdLg);
    column->addWidget(m_text);
    setVisible(false);
}

void CreatorNotice::showMessage(const QString& message)
{
    // Visibility is set below even when the text is unchanged, so repeating a message still shows
    // a notice that was hidden.
    if (m_text->text() != message)
        m_text->setText(message);
    setVisible(!message.isEmpty());
}

QString CreatorNotice::message() const
{
    // isHidden is true only after an explicit hide, so a message set before the parent window is
    // on screen is still reported.
    return isHidden() ? QString() : m_text->text();
}

void CreatorNotice::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedBox(painter, QRectF(rect()), 8, withOpacity(tokens.destructive, 0.12),
                    withOpacity(tokens.destructive, 0.35));
}

} // namespace rurevuru::creator

#include "moc_creator_notice.cpp"
