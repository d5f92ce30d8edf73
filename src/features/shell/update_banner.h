#pragma once

#include "features/shell/shell_strip.h"

namespace rurevuru {

class StateContainer;

// The strip above the top bar that tells of a newer version, with a way to get it and a
// way to dismiss it. Takes no space while no update is known.
class UpdateBanner : public ShellStrip
{
    Q_OBJECT

public:
    explicit UpdateBanner(StateContainer& container, QWidget* parent = nullptr);

    QPushButton* getButton() const { return actionButton(); }

private:
    void refresh();
    void openDownload();
    void dismiss();

    StateContainer& m_container;
};

} // namespace rurevuru
