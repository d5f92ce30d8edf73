/*
 * Builds a row of three buttons and forwards their clicks as signals, holding no step number
 * itself. The owner reacts to those signals, moves its own step and calls setStep, which sets
 * whether Back shows and what the right-hand button reads and allows.
 */
#include "features/characters/creator/wizard_footer.h"

#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "widgets/app_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace rurevuru::creator {

WizardFooter::WizardFooter(QWidget* parent) : QWidget(parent)
{
    m_back = appButton(QStringLiteral("Back"),
                       {.variant = ButtonVariant::Text, .name = QStringLiteral("creatorBack")});
    m_cancel = appButton(QStringLiteral("Cancel"),
                         {.variant = ButtonVariant::Text, .name = QStringLiteral("creatorCancel")});
    m_next = appButton(QStringLiteral("Next"),
                       {.variant = ButtonVariant::Filled, .name = QStringLiteral("creatorNext")});
    connect(m_back, &QPushButton::clicked, this, &WizardFooter::backClicked);
    connect(m_cancel, &QPushButton::clicked, this, &WizardFooter::cancelClicked);
    connect(m_next, &QPushButton::clicked, this, &WizardFooter::nextClicked);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(space::xl + space::xs, space::lg, space::xl + space::xs, space::lg);
    row->setSpacing(space::md);
    row->addWidget(m_back);
    // The stretch takes all spare width, which keeps Back at the left edge and the other two at
    // the right.
    row->addStretch(1);
    row->addWidget(m_cancel);
    row->addWidget(m_next);
}

void WizardFooter::setStep(int index, int count, const QString& finalLabel, bool saving)
{
    m_back->setVisible(index > 0);
    // Comparing with >= also counts an index past the end, or a count of 0, as the last step; with
    // count 5, index 4 is the first that passes.
    const bool last = index >= count - 1;
    const QString label = !last    ? QStringLiteral("Next")
                          : saving ? QStringLiteral("Saving\u2026")
                                   : finalLabel;
    if (m_next->text() != label)
        m_next->setText(label);
    // saving disables the button on the last step alone; an earlier step stays clickable even if
    // saving is true.
    m_next->setEnabled(!(last && saving));
}

void WizardFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), 1), tokensFor(this).border);
}

} // namespace rurevuru::creator

#include "moc_wizard_footer.cpp"
