/*
 * Sets a ToneDot beside a TextLabel and forwards reads and writes to them, so the row itself
 * stores neither colour nor text.
 */
#include "features/calendar/legend_row.h"

#include "features/calendar/tone_dot.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"

#include <QBoxLayout>

namespace rurevuru {

LegendRow::LegendRow(const QColor& color, const QString& label, QWidget* parent)
    : QWidget(parent), m_dot(new ToneDot(color)), m_label(new TextLabel)
{
    applyRole(m_label, TypeRole::Body);
    m_label->setColorToken(&AppTokens::foreground);
    m_label->setText(label);
    m_label->setToolTipWhenCut(true);
    // Both children are created without a parent; adding them to this row's layout makes the row
    // their owner.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(space::md);
    row->addWidget(m_dot, 0, Qt::AlignVCenter);
    // The stretch of 1 gives the label the spare width, while the dot gets none.
    row->addWidget(m_label, 1);
}

void LegendRow::setColor(const QColor& color)
{
    m_dot->setColor(color);
}

void LegendRow::setLabel(const QString& label)
{
    if (label != m_label->text())
        m_label->setText(label);
}

QString LegendRow::label() const
{
    return m_label->text();
}

QColor LegendRow::color() const
{
    return m_dot->color();
}

} // namespace rurevuru

#include "moc_legend_row.cpp"
