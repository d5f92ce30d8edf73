#pragma once

#include "features/shell/shell_strip.h"

namespace rurevuru {

class StateContainer;

// The strip above the top bar that offers to bring back the changes a session left unsent
// (saved in a backup when it ended), once the account they belong to is signed in again:
// one press asks what will be put back and does it. Shown until the backup is brought back
// or dismissed; takes no space while there is nothing to offer.
class BackupOfferBanner : public ShellStrip
{
    Q_OBJECT

public:
    explicit BackupOfferBanner(StateContainer& container, QWidget* parent = nullptr);

    QPushButton* bringBackButton() const { return actionButton(); }

private:
    void refresh();
    void bringBack();
    void dismiss();

    StateContainer& m_container;
    bool m_busy = false;
};

} // namespace rurevuru
