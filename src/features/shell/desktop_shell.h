#pragma once

#include <QWidget>

class QHBoxLayout;
class QVBoxLayout;

namespace rurevuru {

class AppShellState;
class AppSidebar;
class PinsRail;
class StateContainer;
class TopBar;
class UpdateBanner;

// The wide layout of the signed-in frame: the sidebar, then the update banner, the top bar
// and the page in a column, then the pins rail, which is left out (not shrunk) while
// collapsed.
class DesktopShell : public QWidget
{
    Q_OBJECT

public:
    DesktopShell(StateContainer& container, AppShellState& shell, QWidget* parent = nullptr);

    // Puts the page below the top bar; the frame does not own it beyond that.
    void setPage(QWidget* page);
    QWidget* takePage();

    AppSidebar* sidebar() const { return m_sidebar; }
    // Null in the turn a frame made out of sight was made.
    PinsRail* pinsRail() const { return m_pinsRail; }
    TopBar* topBar() const { return m_topBar; }
    UpdateBanner* banner() const { return m_banner; }

private:
    void refresh();
    void addPinsRail();

    StateContainer& m_container;
    AppSidebar* m_sidebar;
    UpdateBanner* m_banner;
    TopBar* m_topBar;
    PinsRail* m_pinsRail = nullptr;
    QHBoxLayout* m_row;
    QVBoxLayout* m_column;
    QWidget* m_page = nullptr;
};

} // namespace rurevuru
