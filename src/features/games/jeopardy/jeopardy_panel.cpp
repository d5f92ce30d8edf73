#include "features/games/jeopardy/jeopardy_panel.h"

#include "features/games/game_colors.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"

#include <QPainter>
#include <QVBoxLayout>

namespace rurevuru {

JeopardyPanel::JeopardyPanel(const QColor& fill, int textSize, QWidget* parent)
    : QWidget(parent), m_fill(fill), m_label(new TextLabel)
{
    // The clue and the final clue are read out at sizes of their own (22 and 20) on the
    // board's colours, set by the card that holds the panel.
    QFont font = roleFont(TypeRole::Display);
    font.setPixelSize(textSize);
    font.setWeight(QFont::Bold);
    m_label->setTextFont(font);
    m_label->setLineHeight(1.3);
    m_label->setFixedColor(GameColors::boardText());
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(space::xxl, space::xxxl, space::xxl, space::xxxl);
    layout->addWidget(m_label);
}

void JeopardyPanel::setText(const QString& text)
{
    m_label->setText(text);
}

void JeopardyPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

} // namespace rurevuru

#include "moc_jeopardy_panel.cpp"
