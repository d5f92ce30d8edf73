#pragma once

#include <QString>

#include <functional>
#include <map>
#include <optional>

class QWidget;

namespace rurevuru {

class ActionFlowDialog;
class AppDialog;
class SheetData;

// The sheet page's own dialogs, shown as overlays over the window of context. Each calls
// its callback only with a result; Cancel, Close, Escape and a click outside call nothing.

// "Share character": the trimmed identity as typed and "view" or "edit".
AppDialog*
openShareSheetDialog(QWidget* context,
                     std::function<void(const QString& identity, const QString& permission)> onShare);

// "Remove access" for the player called name.
AppDialog* openRemoveAccessDialog(QWidget* context, const QString& name, std::function<void()> onRemove);

// The six scores the multiclass prerequisites are tested on; a missing one counts 10.
std::map<QString, int> sheetMulticlassScores(const SheetData& sheet);

// "Level up": classes whose multiclass prerequisites the scores miss are offered disabled.
// The class is none for "Same class". A sheet without a class (hasClass false) cannot level
// its same class: the dialog then stays open and says to add one first.
AppDialog*
openLevelUpDialog(QWidget* context, const std::map<QString, int>& scores, bool hasClass,
                  std::function<void(bool average, const std::optional<QString>& className)> onLevelUp);

// "Your turn" for the character of uuid, over a copy of its sheet as the page shows it; the
// page does not wait for it.
ActionFlowDialog* showActionFlowDialog(QWidget* context, const QString& uuid, const SheetData& sheet);

} // namespace rurevuru
