/*
 * Turns a list of labels into a popup menu with at most one marked row.
 */
#include "features/auth/auth_choice_menu.h"

#include "widgets/app_popup_menu.h"

namespace rurevuru {

AppPopupMenu* openSwitcherMenu(QWidget* anchor, const QStringList& labels, int current,
                               std::function<void(int)> onChosen, std::function<void()> onClosed)
{
    QList<AppMenuEntry> entries;
    // With two labels and current 1, row 0 is plain and row 1 is marked; a current of -1 matches
    // no row.
    for (int i = 0; i < labels.size(); ++i) {
        entries.append(i == current ? AppMenuEntry::select(labels[i], true, true, 32)
                                    : AppMenuEntry::plain(labels[i], {}, false, 32));
    }
    AppPopupMenuOptions options;
    options.minWidth = 180;
    options.gap = 4;
    return AppPopupMenu::open(anchor, entries, options, std::move(onChosen), std::move(onClosed));
}

} // namespace rurevuru
