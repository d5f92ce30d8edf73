/*
 * Stacks a settings card's widgets in a padded column and lets parts made later join both the end
 * of that column and the panel's Tab order.
 */
#include "features/settings/settings_card_body.h"

#include "theme/spacing.h"
#include "widgets/tab_chain.h"

#include <QVBoxLayout>

namespace rurevuru {

SettingsCardBody::SettingsCardBody(const QList<QWidget*>& children, QWidget* parent)
    : QWidget(parent), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    m_column->setSpacing(kGap);
    for (QWidget* child : children)
        addChild(child);
}

void SettingsCardBody::addChild(QWidget* child, Qt::Alignment alignment)
{
    m_column->addWidget(child, 0, alignment);
}

QWidget* SettingsCardBody::addPart(QWidget* panel, QWidget* after, QWidget* part, Qt::Alignment alignment)
{
    // Looked up before the part is added, so that the stop found is one the panel already had.
    // Passing the returned control as the next call's `after` keeps later parts in order.
    if (after == nullptr) {
        const std::vector<QWidget*> stops = tabStopsWithin(panel);
        after = stops.empty() ? nullptr : stops.back();
    }
    addChild(part, alignment);
    // Made after the panel joined its window, the part's controls would stand at the end of
    // the window's focus chain.
    return chainTabStops(after, part);
}

// The stack has no parent yet: the caller has to put it into a layout or give it an owner. The
// children become the stack's own.
QWidget* settingsStack(const QList<QWidget*>& children, int gap)
{
    auto* stack = new QWidget;
    auto* column = new QVBoxLayout(stack);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);
    for (QWidget* child : children)
        column->addWidget(child);
    return stack;
}

} // namespace rurevuru

#include "moc_settings_card_body.cpp"
