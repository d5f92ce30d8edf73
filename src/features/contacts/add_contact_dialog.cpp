/*
 * Asks for one identity string and passes it to a callback. open() creates the body, hands its two
 * buttons to an AppDialog as actions and ties the body's submitted and cancelled signals to a
 * shared AppDialogResult. Enter in the field and a click on Add both end in submit(), so one rule
 * decides what counts as text.
 */
#include "features/contacts/add_contact_dialog.h"

#include "theme/spacing.h"
#include "widgets/app_button.h"
#include "widgets/app_dialog.h"
#include "widgets/app_dialog_result.h"
#include "widgets/app_text_field.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

AddContactDialog::AddContactDialog()
{
    setObjectName(QStringLiteral("addContactDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xl);

    AppTextFieldOptions options;
    options.label = QStringLiteral("Username or email");
    options.hint = QStringLiteral("e.g. wanderer_42 or player@example.com");
    options.autofocus = true;
    m_field = new AppTextField(options);
    m_field->setObjectName(QStringLiteral("addContactField"));
    column->addWidget(m_field);

    m_cancel = appButton(QStringLiteral("Cancel"), {.name = QStringLiteral("addContactCancel")});
    m_add = appButton(QStringLiteral("Add"),
                      {.variant = ButtonVariant::Filled, .name = QStringLiteral("addContactAdd")});
    // Add follows the same trimmed test as submit(): three spaces leave it disabled, " bob "
    // enables it.
    const auto refresh = [this] { m_add->setEnabled(!m_field->text().trimmed().isEmpty()); };
    connect(m_field, &AppTextField::textChanged, this, refresh);
    connect(m_field, &AppTextField::submitted, this, &AddContactDialog::submit);
    connect(m_add, &QPushButton::clicked, this, &AddContactDialog::submit);
    connect(m_cancel, &QPushButton::clicked, this, &AddContactDialog::cancelled);
    // Run once by hand, as no textChanged has reached the lambda yet and the empty field must
    // start with Add disabled.
    refresh();
}

void AddContactDialog::submit()
{
    // Tested again here because Enter arrives without passing the disabled Add button.
    const QString identity = m_field->text().trimmed();
    if (!identity.isEmpty())
        emit submitted(identity);
}

AppDialog* AddContactDialog::open(QWidget* context, std::function<void(std::optional<QString>)> onResult)
{
    auto* body = new AddContactDialog;
    AppDialog::Options options;
    options.description = QStringLiteral(
        "Save a registered player by username or email. Favoriting them later keeps them on top.");
    options.actions = {body->m_cancel, body->m_add};
    auto* dialog = new AppDialog(QStringLiteral("Add contact"), body, kWidth, true, options);
    dialog->setObjectName(QStringLiteral("addContactAppDialog"));

    // Both lambdas below hold a copy of this result; onResult is moved into it and must not be
    // used afterwards.
    const AppDialogResult<QString> result(dialog, context, std::move(onResult));
    connect(body, &AddContactDialog::submitted, dialog,
            [result](const QString& identity) { result.accept(identity); });
    connect(body, &AddContactDialog::cancelled, dialog, [result] { result.dismiss(); });
    dialog->open(context);
    return dialog;
}

} // namespace rurevuru

#include "moc_add_contact_dialog.cpp"
