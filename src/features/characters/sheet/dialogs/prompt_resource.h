#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace rurevuru {

class AppDialog;

// What the "Add resource" dialog answers: its texts trimmed, and the reset choice.
struct ResourceDraft
{
    QString name;
    QString current;
    QString max;
    QString reset;
    bool operator==(const ResourceDraft&) const = default;
};

// Opens the "Add resource" dialog over the window of context without waiting for it: done
// gets the draft once "Add resource" closes it with a non-blank name, and nothing after
// "Cancel", a click outside or Escape. done is not called once context is gone. Returns the
// dialog (for tests).
AppDialog* promptResource(QWidget* context, std::function<void(std::optional<ResourceDraft>)> done);

} // namespace rurevuru
