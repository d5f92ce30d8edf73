#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace rurevuru {

class AppDialog;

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
