/*
 * Asks for one piece of text in a dialog and hands the answer to a callback. Both buttons merely
 * close the dialog, and the confirm button first sets a shared flag. The dialog's finished signal
 * is the one place where the answer is worked out, so every way of closing that emits it is
 * handled alike.
 */
#include "features/characters/prompt_text.h"

#include "theme/button_style.h"
#include "widgets/app_dialog.h"
#include "widgets/app_text_field.h"

#include <QPointer>
#include <QPushButton>

#include <memory>

namespace rurevuru {

namespace {
constexpr int kFieldWidth = 420;
} // namespace

// Calls done with the trimmed text, or with nullopt when the prompt was cancelled, dismissed or
// left blank. It is not called at all if context is null or has been destroyed by the time the
// dialog finishes.
AppDialog* promptText(QWidget* context, const QString& title, const QString& label,
                      const QString& confirmLabel, std::function<void(std::optional<QString>)> done,
                      const PromptTextOptions& options)
{
    AppTextFieldOptions fieldOptions;
    fieldOptions.label = label;
    fieldOptions.hint = options.hint;
    // With both limits at 1 or less, minLines keeps the default of AppTextFieldOptions. Limits of
    // 1 and 4 set both.
    if (options.minLines > 1 || options.maxLines > 1)
        fieldOptions.minLines = options.minLines;
    fieldOptions.maxLines = options.maxLines;
    fieldOptions.required = true;
    fieldOptions.autofocus = true;
    auto* field = new AppTextField(fieldOptions);
    field->setObjectName(QStringLiteral("promptField"));
    field->setFixedWidth(kFieldWidth);

    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("promptCancel"));
    setButtonVariant(cancel, ButtonVariant::Outlined);
    auto* confirm = new QPushButton(confirmLabel);
    confirm->setObjectName(QStringLiteral("promptConfirm"));
    setButtonVariant(confirm, ButtonVariant::Filled);

    AppDialog::Options dialogOptions;
    dialogOptions.description = options.desc;
    dialogOptions.actions = {cancel, confirm};
    // The padding is added on both sides so that the fixed-width field fits exactly.
    auto* dialog = new AppDialog(title, field, kFieldWidth + 2 * AppDialog::kPadding, true, dialogOptions);
    dialog->setObjectName(QStringLiteral("promptDialog"));

    // Only the confirm button answers "yes"; the text is read when the dialog closes.
    auto confirmed = std::make_shared<bool>(false);
    // The handlers hold guarded pointers, which turn null if the widget is destroyed first.
    QPointer<AppDialog> guard(dialog);
    QObject::connect(cancel, &QPushButton::clicked, dialog, [guard] {
        if (guard)
            guard->closeDialog();
    });
    // The flag is set before closing because the finished handler reads it.
    QObject::connect(confirm, &QPushButton::clicked, dialog, [guard, confirmed] {
        *confirmed = true;
        if (guard)
            guard->closeDialog();
    });
    QPointer<QWidget> owner(context);
    QPointer<AppTextField> input(field);
    QObject::connect(dialog, &AppDialog::finished, dialog,
                     [owner, input, confirmed, done = std::move(done)](bool dismissed) {
                         const QString text = input ? input->text().trimmed() : QString();
                         if (!owner)
                             return;
                         // Confirming "  Bob " gives "Bob", while confirming only spaces gives
                         // nullopt, the same as cancelling.
                         if (*confirmed && !dismissed && !text.isEmpty())
                             done(text);
                         else
                             done(std::nullopt);
                     });
    // Opened only after the handlers are connected, so that no close goes unheard.
    dialog->open(context);
    return dialog;
}

} // namespace rurevuru
