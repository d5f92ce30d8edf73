/*
 * Draws one player's seat and passes name edits on as a signal. The card knows no game rules: its
 * owner pushes the score and the highlight in through the setters and hears about typing through
 * nameEdited. The highlight flag is kept here because paintEvent() reads it to choose the outline.
 */
#include "features/games/jeopardy/jeopardy_player_card.h"

#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_text_field.h"
#include "widgets/section_card.h"

#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

AppTextFieldOptions nameOptions(const QString& name)
{
    AppTextFieldOptions options;
    options.initialValue = name;
    return options;
}

} // namespace

JeopardyPlayerCard::JeopardyPlayerCard(int seat, const QString& name, QWidget* parent)
    : QWidget(parent), m_name(new AppTextField(nameOptions(name))), m_score(new TextLabel)
{
    setObjectName(QStringLiteral("jeopardy-player-%1").arg(seat));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(space::xl, space::lg, space::xl, space::lg);
    column->setSpacing(space::sm);
    // seat counts from 0 but the caption counts from 1, so seat 0 reads "Player 1" while its
    // object names end in 0.
    column->addWidget(mutedText(QStringLiteral("Player %1").arg(seat + 1), TypeRole::Caption));
    m_name->setObjectName(QStringLiteral("jeopardy-name-%1").arg(seat));
    m_name->lineEdit()->setObjectName(QStringLiteral("jeopardy-name-input-%1").arg(seat));
    column->addWidget(m_name);
    m_score->setObjectName(QStringLiteral("jeopardy-score-%1").arg(seat));
    m_score->setTextFont(roleFont(TypeRole::Board));
    m_score->setLineHeight(1.2);
    m_score->setTabularFigures(true);
    column->addWidget(m_score);
    // Connected after the field was built with its initial name, so that setting this name is not
    // reported as an edit.
    connect(m_name, &AppTextField::textChanged, this, &JeopardyPlayerCard::nameEdited);
    setScore(0);
}

void JeopardyPlayerCard::setScore(int score)
{
    m_score->setText(QString::number(score));
}

void JeopardyPlayerCard::setHighlighted(bool highlighted)
{
    // An unchanged flag schedules no repaint, so an owner may call this for every seat after each
    // move.
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void JeopardyPlayerCard::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal pen = m_highlighted ? 1.5 : 1.0;
    painter.setPen(QPen(m_highlighted ? tokens.primary : tokens.border, pen));
    painter.setBrush(tokens.card);
    // A pen is centred on its path, so half of it would fall outside the widget and be clipped; a
    // pen of 1.5 moves the rectangle in by 0.75 on each side.
    const qreal inset = pen / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), SectionCard::kRadius,
                            SectionCard::kRadius);
}

} // namespace rurevuru

#include "moc_jeopardy_player_card.cpp"
