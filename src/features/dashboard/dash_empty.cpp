/*
 * Stacks icon, heading, message and button in one column and passes the button's click on as
 * activated, so an owner can listen to this widget alone.
 */
#include "features/dashboard/dash_empty.h"

#include "theme/icon_view.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

DashEmpty::DashEmpty(IconId icon, const QString& title, const QString& message, const QString& buttonLabel,
                     QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(space::xl, space::xxl, space::xl, space::xxl);
    column->setSpacing(space::md);
    column->addWidget(new IconView(icon, 28, &AppTokens::mutedForeground, this), 0, Qt::AlignHCenter);
    auto* heading = new TextLabel(this);
    applyRole(heading, TypeRole::Title);
    heading->setText(title);
    heading->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    heading->setWordWrap(true);
    column->addWidget(heading);
    // The label is given no parent here; adding it to the column makes this widget its parent,
    // which then deletes it.
    TextLabel* text = mutedText(message);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(text);
    // This comes on top of the column's own spacing, so the gap above the button is md + xs.
    column->addSpacing(space::xs);
    m_button = appButton(buttonLabel, {.variant = ButtonVariant::Filled, .size = ButtonSize::Small});
    column->addWidget(m_button, 0, Qt::AlignHCenter);
    connect(m_button, &QPushButton::clicked, this, &DashEmpty::activated);
}

} // namespace rurevuru

#include "moc_dash_empty.cpp"
