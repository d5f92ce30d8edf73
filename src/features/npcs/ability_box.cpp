/*
 * Stacks three centred labels in a rounded box and fills two of them from one number. The
 * constructor and later callers both go through setScore, so score and modifier text change
 * together. The box is painted in paintEvent, beneath the labels.
 */
#include "features/npcs/ability_box.h"

#include "rules/rules.h"
#include "theme/app_theme.h"
#include "theme/box_shadow_painter.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QPainter>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

constexpr qreal kRadius = 8;

// The label has no parent yet; the column layout hands it to the box. Its colour is given as a
// token of the theme and not as a fixed value.
TextLabel* centred(const QFont& font, bool muted)
{
    auto* label = new TextLabel;
    label->setTextFont(font);
    label->setColorToken(muted ? &AppTokens::mutedForeground : &AppTokens::foreground);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

} // namespace

AbilityBox::AbilityBox(const QString& label, int score, QWidget* parent)
    : QWidget(parent), m_label(centred(roleFont(TypeRole::Overline), true)),
      m_scoreText(centred(roleFont(TypeRole::Score), false)),
      m_modifier(centred(roleFont(TypeRole::Caption), true))
{
    m_label->setText(label);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(space::md, space::mdLg, space::md, space::mdLg);
    column->setSpacing(space::xs);
    column->addWidget(m_label);
    column->addWidget(m_scoreText);
    column->addWidget(m_modifier);
    m_score = score + 1; // so that the first setScore writes the texts
    setScore(score);
}

void AbilityBox::setScore(int score)
{
    // An unchanged score leaves both labels alone, which spares them a new layout.
    if (score == m_score)
        return;
    m_score = score;
    m_scoreText->setText(QString::number(score));
    m_modifier->setText(signedNumber(abilityModifier(score)));
}

void AbilityBox::paintEvent(QPaintEvent*)
{
    // The tokens are looked up at each paint, so no colour is stored here that a theme change
    // could make stale.
    const AppTokens& t = tokensFor(this);
    QPainter painter(this);
    paintRoundedBox(painter, QRectF(rect()), kRadius, t.card, t.border);
}

} // namespace rurevuru

#include "moc_ability_box.cpp"
