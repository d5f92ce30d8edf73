/*
 * Stacks a caption over a wrapping value in one column; both labels are children of the widget and
 * are deleted with it.
 */
#include "features/characters/sheet/labeled_text.h"

#include "features/characters/sheet/mini_stat.h"
#include "theme/spacing.h"
#include "theme/text_label.h"

#include <QVBoxLayout>

namespace rurevuru {

LabeledText::LabeledText(const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent), m_label(new TextLabel(label, TextRole::LabelSmall, this)),
      m_value(new TextLabel(value, TextRole::BodyMedium, this))
{
    styleSheetCaption(m_label);
    m_value->setWordWrap(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, space::lg);
    column->setSpacing(space::xs);
    column->addWidget(m_label);
    column->addWidget(m_value);
}

// Replaces the value alone; an empty one still leaves the caption and the bottom margin in place.
void LabeledText::setValue(const QString& value)
{
    m_value->setText(value);
}

} // namespace rurevuru

#include "moc_labeled_text.cpp"
