#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace rurevuru {

class OverlayLayer;

// Asks the one confirmation question before a destructive or far-reaching action. onResult
// receives true only when "Continue" is pressed; "Cancel", Escape and a click beside the
// dialog give false. The question closes when context is destroyed, and onResult is not
// called when context is gone by then.
OverlayLayer* showAppConfirm(QWidget* context, const QString& message, std::function<void(bool)> onResult);

// The same question under its own title, for an action that names itself: the confirming
// button bears the action's name ("Remove", "Leave") and onResult receives true only when
// it is pressed; every other close is "Cancel".
OverlayLayer* showAppActionConfirm(QWidget* context, const QString& title, const QString& message,
                                   const QString& actionLabel, std::function<void(bool)> onResult);

// A page's own two-button question: its title, a body widget (owned by the dialog) and a
// confirming button named for the action ("Archive", "Remove"), beside "Cancel".
struct AppQuestion
{
    QString title;
    QWidget* body = nullptr;
    QString confirmLabel;
    QString cancelLabel = QStringLiteral("Cancel");
    // The panel's object name, for tests and the accessibility tree.
    QString name = QStringLiteral("appQuestion");
};

// Asks the question. onResult receives true after the confirming button, false after the
// cancelling one, and nothing when the question is dismissed (Escape, a click beside it).
// It closes when context is destroyed, and onResult is not called when context is gone.
OverlayLayer* showAppQuestion(QWidget* context, const AppQuestion& question,
                              std::function<void(std::optional<bool>)> onResult);

} // namespace rurevuru
