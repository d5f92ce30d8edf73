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

    // A frame made out of sight (the window's first, at a start or a sign-in) is made a part
    // at a time, so that no one turn makes and styles it all: the sidebar as it is made, then
    // the banners above the page, the top bar, then the pins rail and its timer, each made and
    // styled by a call of this.
    // False once every part is there; a frame that shows first gets the rest at once.
    bool makeNextPart();

    AppSidebar* sidebar() const { return m_sidebar; }
    // Null while the frame's later parts are still to come.
    PinsRail* pinsRail() const { return m_pinsRail; }
    TopBar* topBar() const { return m_topBar; }
    UpdateBanner* banner() const { return m_banner; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class Part { Banners, TopBar, PinsRail, PinsTimer, None };

    void refresh();
    void addBanners();
    void addTopBar();
    void addPinsRail();

    StateContainer& m_container;
    AppShellState& m_shell;
    AppSidebar* m_sidebar;
    UpdateBanner* m_banner = nullptr;
    TopBar* m_topBar = nullptr;
    PinsRail* m_pinsRail = nullptr;
    Part m_nextPart = Part::Banners;
    QHBoxLayout* m_row;
    QVBoxLayout* m_column;
    QWidget* m_page = nullptr;
};

} // namespace rurevuru
