/*
 * Builds the form that asks for a kind and a name, and shows it inside an AppDialog. The static
 * open makes the body, lends its two buttons to the dialog as actions and ties the body's signals
 * to an AppDialogResult. Save and the name field's submitted signal run one shared check. Only a
 * name that isn't blank leaves the form as a saved signal, which is then passed on to accept;
 * Cancel goes to dismiss.
 */
#include "features/reference/homebrew_dialog.h"

#include "features/reference/reference_query.h"
#include "theme/button_style.h"
#include "theme/spacing.h"
#include "ui/number_field_check.h"
#include "widgets/app_button.h"
#include "widgets/app_dialog.h"
#include "widgets/app_dialog_result.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

const QString HomebrewDialog::kNameMissing = QStringLiteral("Name is required.");

HomebrewDialog::HomebrewDialog(const QString& kind)
{
    setObjectName(QStringLiteral("homebrewDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xl);
    QList<AppSelectOption> kinds;
    // Label and value are the same string, so the value read back on Save is the kind itself.
    for (const QString& option : homebrewKinds())
        kinds.append({option, option});
    AppSelect::Options options;
    options.value = kind;
    options.label = QStringLiteral("Kind");
    m_kind = new AppSelect(kinds, options);
    m_kind->setObjectName(QStringLiteral("homebrewKind"));
    // The pick is written back into the select, since Save reads the kind from its value.
    connect(m_kind, &AppSelect::changed, m_kind, [this](const QVariant& value) { m_kind->setValue(value); });
    column->addWidget(m_kind);
    AppTextFieldOptions name;
    name.label = QStringLiteral("Name");
    name.autofocus = true;
    name.required = true;
    m_name = new AppTextField(name);
    m_name->setObjectName(QStringLiteral("homebrewName"));
    connect(m_name, &AppTextField::textChanged, this, [this](const QString& text) {
        // The error goes at the first character that isn't white space; typing spaces alone leaves
        // it standing.
        if (!text.trimmed().isEmpty())
            setFieldError(m_name, QString());
    });
    column->addWidget(m_name);
    column->addStretch(1);
    m_cancel = appButton(QStringLiteral("Cancel"),
                         {.variant = ButtonVariant::Text, .name = QStringLiteral("homebrewCancel")});
    m_save = appButton(QStringLiteral("Save"),
                       {.variant = ButtonVariant::Filled, .name = QStringLiteral("homebrewSave")});
    connect(m_cancel, &QPushButton::clicked, this, &HomebrewDialog::cancelled);
    const auto save = [this] {
        // An entry without a name would be saved as nothing at all: the dialog stays and
        // says so at the field.
        if (m_name->text().trimmed().isEmpty()) {
            setFieldError(m_name, kNameMissing);
            return;
        }
        // Trimming serves the check only: " Fire " passes and is sent with its spaces.
        emit saved({m_kind->value().toString(), m_name->text()});
    };
    connect(m_save, &QPushButton::clicked, this, save);
    connect(m_name, &AppTextField::submitted, this, save);
}

QString HomebrewDialog::startKind(const QString& presetKind)
{
    // A preset outside homebrewKinds() would match no option of the select, so it is replaced
    // here.
    return homebrewKinds().contains(presetKind) ? presetKind : QStringLiteral("spell");
}

AppDialog* HomebrewDialog::open(QWidget* context, const QString& presetKind,
                                std::function<void(std::optional<HomebrewDraft>)> onResult)
{
    auto* body = new HomebrewDialog(startKind(presetKind));
    AppDialog::Options options;
    // The body keeps its own pointers to these buttons, and their clicks still arrive at its
    // handlers.
    options.actions = {body->m_cancel, body->m_save};
    auto* dialog = new AppDialog(QStringLiteral("Homebrew entry"), body, kWidth, true, options);
    dialog->setObjectName(QStringLiteral("homebrewAppDialog"));
    // Each handler below holds its own copy of the result, as this local one ends with the
    // function.
    const AppDialogResult<HomebrewDraft> result(dialog, context, std::move(onResult));
    connect(body, &HomebrewDialog::saved, dialog,
            [result](const HomebrewDraft& draft) { result.accept(draft); });
    connect(body, &HomebrewDialog::cancelled, dialog, [result] { result.dismiss(); });
    dialog->open(context);
    return dialog;
}

} // namespace rurevuru

#include "moc_homebrew_dialog.cpp"
