/*
 * Builds a small box from caption, value and suffix labels, and supplies the caption style. The
 * constructor sets fonts and layout, then passes the texts to setValue, so the first showing and
 * later updates take the same path. paintEvent draws only the box; the labels paint themselves on
 * top.
 */
#include "features/characters/sheet/mini_stat.h"

#include "theme/box_shadow_painter.h"
#include "theme/kept_box.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QBoxLayout>
#include <QPainter>

namespace rurevuru {

// LabeledText uses this style too, so a change here shows there as well.
void styleSheetCaption(TextLabel* label)
{
    label->setTextRole(TextRole::LabelSmall);
    label->setTextFont(roleFont(TypeRole::CaptionBold));
    label->setLineHeight(1.3);
    label->setColorToken(&AppTokens::mutedForeground);
    label->setUpperCase(true);
    label->setWordWrap(true);
}

MiniStat::MiniStat(const QString& label, const QString& value, const QString& suffix, bool compact,
                   QWidget* parent)
    : QWidget(parent), m_label(new TextLabel(label, TextRole::LabelSmall, this)),
      m_value(new TextLabel(value, TextRole::TitleMedium, this)),
      m_suffix(new TextLabel(QString(), TextRole::LabelSmall, this))
{
    styleSheetCaption(m_label);
    m_value->setTextFont(roleFont(compact ? TypeRole::ValueText : TypeRole::StatValue));
    m_value->setLineHeight(1.15);
    m_value->setWordWrap(true);
    m_suffix->setTextFont(roleFont(TypeRole::Caption));
    m_suffix->setLineHeight(1.15);
    m_suffix->setColorToken(&AppTokens::mutedForeground);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(space::lg, space::mdLg, space::lg, space::lg);
    column->setSpacing(space::sm);
    column->addWidget(m_label);
    auto* valueRow = new QHBoxLayout();
    valueRow->setContentsMargins(0, 0, 0, 0);
    valueRow->setSpacing(space::xs); // one space's width before the suffix
    valueRow->addWidget(m_value, 0, Qt::AlignBottom);
    // The suffix takes the spare width, which keeps it right behind the value.
    valueRow->addWidget(m_suffix, 1, Qt::AlignBottom);
    column->addLayout(valueRow);
    // Keeps the texts at the top when the box is taller than they need.
    column->addStretch(1);
    setValue(value, suffix);
}

// Leaving out the suffix clears an earlier one. A suffix of " ft " shows as "ft", and a blank one
// hides its label.
void MiniStat::setValue(const QString& value, const QString& suffix)
{
    m_value->setText(value);
    const QString trimmed = suffix.trimmed();
    m_suffix->setText(trimmed);
    m_suffix->setVisible(!trimmed.isEmpty());
}

void MiniStat::paintEvent(QPaintEvent*)
{
    const AppTokens& t = tokensFor(this);
    QPainter painter(this);
    painter.drawPixmap(0, 0, keptBox(this, 10, withOpacity(t.muted, 0.35), t.border));
}

void MiniStat::setLabel(const QString& label)
{
    m_label->setText(label);
}

} // namespace rurevuru

#include "moc_mini_stat.cpp"
