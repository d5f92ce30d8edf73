/*
 * Collects a name and a description for a new campaign and hands them to a callback. open() builds
 * the body, gives its two buttons to an AppDialog and ties the body's signals to an
 * AppDialogResult. Typing drives refresh(), which gates "Create", while Enter and "Create" both
 * end in submit(), which emits the trimmed record.
 */
#include "features/campaigns/list/new_campaign_dialog.h"

#include "theme/spacing.h"
#include "ui/text_field_checks.h"
#include "widgets/app_button.h"
#include "widgets/app_dialog.h"
#include "widgets/app_dialog_result.h"
#include "widgets/app_text_field.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

NewCampaignDialog::NewCampaignDialog()
{
    setObjectName(QStringLiteral("newCampaignDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xl);

    AppTextFieldOptions name;
    name.label = QStringLiteral("Name");
    name.hint = QStringLiteral("e.g. Curse of the Hollow Crown");
    name.autofocus = true;
    m_name = new AppTextField(name);
    m_name->setObjectName(QStringLiteral("newCampaignName"));
    limitFieldText(m_name, kNameLimit);
    column->addWidget(m_name);

    AppTextFieldOptions description;
    description.label = QStringLiteral("Description");
    description.hint = QStringLiteral("Brief notes for the table…");
    description.minLines = 4;
    description.maxLines = 4;
    m_description = new AppTextField(description);
    m_description->setObjectName(QStringLiteral("newCampaignDescription"));
    column->addWidget(m_description);

    // Neither button joins the column here: open() passes both to the dialog as its actions, while
    // their signals stay wired to this body.
    m_cancel = appButton(QStringLiteral("Cancel"));
    m_cancel->setObjectName(QStringLiteral("newCampaignCancel"));
    m_create = appButton(QStringLiteral("Create"), {.variant = ButtonVariant::Filled});
    m_create->setObjectName(QStringLiteral("newCampaignCreate"));

    connect(m_name, &AppTextField::textChanged, this, &NewCampaignDialog::refresh);
    connect(m_name, &AppTextField::submitted, this, &NewCampaignDialog::submit);
    connect(m_create, &QPushButton::clicked, this, &NewCampaignDialog::submit);
    connect(m_cancel, &QPushButton::clicked, this, &NewCampaignDialog::cancelled);
    // No text has changed yet, so this first call is what turns "Create" off for the empty name.
    refresh();
}

void NewCampaignDialog::refresh()
{
    m_create->setEnabled(!m_name->text().trimmed().isEmpty());
}

void NewCampaignDialog::submit()
{
    const QString name = m_name->text().trimmed();
    // Enter in the name field arrives here without passing through "Create", so its disabled state
    // does not cover this path. A name of three spaces trims to nothing and emits nothing.
    if (name.isEmpty())
        return;
    // The braces fill NewCampaign in member order, description first; both are QString, so a swap
    // would still compile.
    emit submitted({m_description->text().trimmed(), name});
}

AppDialog* NewCampaignDialog::open(QWidget* context, std::function<void(std::optional<NewCampaign>)> onResult)
{
    auto* body = new NewCampaignDialog;
    AppDialog::Options options;
    options.description = QStringLiteral("Give your adventure a name and optional description.");
    options.actions = {body->m_cancel, body->m_create};
    auto* dialog = new AppDialog(QStringLiteral("New campaign"), body, kWidth, true, options);
    dialog->setObjectName(QStringLiteral("newCampaignAppDialog"));

    const AppDialogResult<NewCampaign> result(dialog, context, std::move(onResult));
    // With the dialog as receiver, the connection ends when either it or the body is destroyed.
    // The lambda holds its own copy of result, which outlives this function.
    connect(body, &NewCampaignDialog::submitted, dialog,
            [result](const NewCampaign& record) { result.accept(record); });
    connect(body, &NewCampaignDialog::cancelled, dialog, [result] { result.dismiss(); });
    dialog->open(context);
    return dialog;
}

} // namespace rurevuru

#include "moc_new_campaign_dialog.cpp"
