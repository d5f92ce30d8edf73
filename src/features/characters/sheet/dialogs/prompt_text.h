#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace rurevuru {

class AppDialog;

// The frame every sheet prompt shares: a dialog with "Cancel" and a confirm button at the
// bottom right. Only the confirm button answers "yes".
struct PromptFrame
{
    QString title;
    QString confirmLabel;
    QString description;
    bool closeButton = true;
    QString dialogName = QStringLiteral("promptDialog");
    QString cancelName = QStringLiteral("promptCancel");
    QString confirmName = QStringLiteral("promptConfirm");
};

// Opens content (contentWidth wide) in the prompt frame over the window of context, without
// waiting for it. finished runs once when the dialog closes, with true only when the confirm
// button closed it; the caller reads its fields there (through QPointers: the dialog may be
// torn down with the window). finished is not called once context is gone.
AppDialog* openPrompt(QWidget* context, QWidget* content, int contentWidth, const PromptFrame& frame,
                      std::function<void(bool confirmed)> finished);

struct PromptTextOptions
{
    QString desc;
    QString hint;
    int minLines = 1;
    int maxLines = 1;
};

// Asks for one text in a dialog over the window of context, without waiting for it: done
// gets the trimmed text once the confirm button closes the dialog with a non-blank text,
// and nothing after "Cancel", the close button, a click outside or Escape. Enter does not
// confirm. done is not called once context is gone. Returns the dialog (for tests).
AppDialog* promptText(QWidget* context, const QString& title, const QString& label,
                      const QString& confirmLabel, std::function<void(std::optional<QString>)> done,
                      const PromptTextOptions& options = {});

} // namespace rurevuru
