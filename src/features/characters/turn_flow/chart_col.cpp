#include "features/characters/turn_flow/chart_col.h"

#include "theme/app_tokens.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/rounded_outline.h"

#include <QVBoxLayout>

namespace rurevuru {

ChartCol::ChartCol(const QString& title, const QColor& tint, QWidget* parent)
    : QWidget(parent), m_tint(tint), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(space::lg, space::lg, space::lg, space::lg);
    m_column->setSpacing(space::md);
    auto* heading = new TextLabel(title, TextRole::TitleSmall);
    // The strong role in bold, as a column's title is set.
    QFont font = roleFont(TypeRole::Strong);
    font.setWeight(QFont::Bold);
    heading->setTextFont(font);
    heading->setColorToken(&AppTokens::foreground);
    heading->setWordWrap(true);
    m_column->addWidget(heading);
    m_outline = new RoundedOutline(kRadius, &AppTokens::border, this);
}

void ChartCol::addChild(QWidget* child)
{
    m_column->addWidget(child);
}

QColor ChartCol::fill(const QColor& card, const QColor& tint)
{
    // The tints are deep colours: at 55 % over a dark card they read as a shade of it, but
    // over a light card they would drown the column's muted texts, so a light card takes a
    // wash of them instead.
    const bool light = card.lightnessF() > 0.5;
    return lerpColor(card, tint, light ? 0.16 : 0.55);
}

void ChartCol::paintEvent(QPaintEvent*)
{
    paintRoundedSurface(this, kRadius, fill(tokensFor(this).card, m_tint));
}

void ChartCol::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_outline->cover();
}

} // namespace rurevuru

#include "moc_chart_col.cpp"
