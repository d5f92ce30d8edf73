/*
 * Puts a content widget into a dialog with a cancel and a confirm button, and builds the one-text
 * prompt on top of that. The buttons do not answer by themselves: confirm sets a shared flag, both
 * close the dialog, and the handler of its finished signal turns flag and dismissal into one bool.
 * promptText reads its field in that last step, so the text is the one present at closing.
 */
#include "features/characters/sheet/dialogs/prompt_text.h"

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

AppDialog* openPrompt(QWidget* context, QWidget* content, int contentWidth, const PromptFrame& frame,
                      std::function<void(bool confirmed)> finished)
{
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(frame.cancelName);
    setButtonVariant(cancel, ButtonVariant::Outlined);
    auto* confirm = new QPushButton(frame.confirmLabel);
    confirm->setObjectName(frame.confirmName);
    setButtonVariant(confirm, ButtonVariant::Filled);

    AppDialog::Options options;
    options.description = frame.description;
    options.actions = {cancel, confirm};
    options.closeButton = frame.closeButton;
    // The answer is applied once the prompt has closed: typing into it changes nothing
    // beneath, and the window as it was is put back, what the answer changes drawn over it.
    options.quietBeneath = true;
    // contentWidth is the width inside the padding, so the padding of both sides is added: a
    // content of 420 gets a dialog of 420 + 2 * kPadding.
    auto* dialog = new AppDialog(frame.title, content, contentWidth + 2 * AppDialog::kPadding, true, options);
    dialog->setObjectName(frame.dialogName);

    auto confirmed = std::make_shared<bool>(false);
    QPointer<AppDialog> guard(dialog);
    QObject::connect(cancel, &QPushButton::clicked, dialog, [guard] {
        if (guard)
            guard->closeDialog();
    });
    // The flag has to be set before closeDialog, as the finished handler reads it and could run
    // within that call.
    QObject::connect(confirm, &QPushButton::clicked, dialog, [guard, confirmed] {
        *confirmed = true;
        if (guard)
            guard->closeDialog();
    });
    QPointer<QWidget> owner(context);
    // A dismissal outweighs the flag: with dismissed true the answer is false even if confirm was
    // clicked.
    QObject::connect(dialog, &AppDialog::finished, dialog,
                     [owner, confirmed, finished = std::move(finished)](bool dismissed) {
                         if (owner)
                             finished(*confirmed && !dismissed);
                     });
    dialog->open(context);
    return dialog;
}

AppDialog* promptText(QWidget* context, const QString& title, const QString& label,
                      const QString& confirmLabel, std::function<void(std::optional<QString>)> done,
                      const PromptTextOptions& options)
{
    AppTextFieldOptions fieldOptions;
    fieldOptions.label = label;
    fieldOptions.hint = options.hint;
    // minLines is passed on only when either count is above 1; otherwise the field keeps its own
    // default. With minLines 1 and maxLines 4 the field gets 1 and 4.
    if (options.minLines > 1 || options.maxLines > 1)
        fieldOptions.minLines = options.minLines;
    fieldOptions.maxLines = options.maxLines;
    fieldOptions.required = true;
    fieldOptions.autofocus = true;
    auto* field = new AppTextField(fieldOptions);
    field->setObjectName(QStringLiteral("promptField"));
    field->setFixedWidth(kFieldWidth);

    PromptFrame frame;
    frame.title = title;
    frame.confirmLabel = confirmLabel;
    frame.description = options.desc;
    QPointer<AppTextField> input(field);
    return openPrompt(context, field, kFieldWidth, frame, [input, done = std::move(done)](bool confirmed) {
        // A field that is already destroyed reads as empty and so ends in nullopt, just as a text
        // of blanks does, even when confirmed.
        const QString text = input ? input->text().trimmed() : QString();
        if (confirmed && !text.isEmpty())
            done(text);
        else
            done(std::nullopt);
    });
}

} // namespace rurevuru
