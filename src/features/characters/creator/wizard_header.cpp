/*
 * Shows which step the wizard is on and forwards the Close click as a signal. The three labels
 * start empty, so the owner has to call setStep before the header says anything, and again on
 * every step change, since nothing here remembers the step.
 */
#include "features/characters/creator/wizard_header.h"

#include "theme/app_theme.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "widgets/app_icon_button.h"

#include <QBoxLayout>

namespace rurevuru::creator {

WizardHeader::WizardHeader(QWidget* parent) : QWidget(parent)
{
    m_counter = captionText({}, QStringLiteral("creatorStepCounter"));
    m_title = new TextLabel({}, TextRole::HeadlineSmall);
    m_title->setObjectName(QStringLiteral("creatorStepTitle"));
    // The creator alone titles its steps in the serif face; the text roles are all Inter.
    m_title->setTextFont(appFont(22, 600, 0, kPlayfairFamily));
    m_title->setLineHeight(1.3);
    // Wrapping lets a long title grow downwards instead of forcing a wide header.
    m_title->setWordWrap(true);
    m_description = mutedText({}, TypeRole::Body, QStringLiteral("creatorStepDescription"));

    auto* texts = new QVBoxLayout();
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(space::xxs);
    texts->addWidget(m_counter);
    texts->addWidget(m_title);
    texts->addWidget(m_description);

    m_close = new AppIconButton(IconId(IconName::close), QStringLiteral("Close"));
    m_close->setObjectName(QStringLiteral("creatorClose"));
    connect(m_close, &QAbstractButton::clicked, this, &WizardHeader::closeClicked);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(space::lg);
    // The texts take all the spare width, and the button, aligned to the top, stays in the corner
    // however tall they grow.
    row->addLayout(texts, 1);
    row->addWidget(m_close, 0, Qt::AlignTop);
}

void WizardHeader::setStep(int index, int total, const QString& title, const QString& description)
{
    // index counts from 0 and the shown number from 1: index 0 of total 5 reads "Step 1 of 5".
    // Neither value is clamped.
    m_counter->setText(QStringLiteral("Step %1 of %2").arg(index + 1).arg(total));
    m_title->setText(title);
    m_description->setText(description);
}

} // namespace rurevuru::creator

#include "moc_wizard_header.cpp"
