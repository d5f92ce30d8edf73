#pragma once

#include <QStringList>

#include <functional>

class QWidget;

namespace rurevuru {

class AppPopupMenu;

// The menu of a frame switcher, 4 below its button: one 32-high row per label, the
// current one (if any) with its check mark and the others plain. onChosen gets the index.
AppPopupMenu* openSwitcherMenu(QWidget* anchor, const QStringList& labels, int current,
                               std::function<void(int)> onChosen, std::function<void()> onClosed = {});

} // namespace rurevuru
