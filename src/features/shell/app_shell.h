#pragma once

#include <QWidget>

class QVBoxLayout;

namespace rurevuru {

class AppShellState;
class DesktopShell;
class MobileShell;
class PublicSiteChrome;
class StateContainer;

// The frame around every page inside the shell. Signed in, it is the wide layout with side
// panels or, below 1024 of window width, the narrow one with drawers; signed out, the
// public frame (only public pages can be reached then). A change of session or width
// moves the same page area to the other frame: branches, pages and their state stay. It holds the shell's
// keyboard handling for as long as it exists.
class AppShell : public QWidget
{
    Q_OBJECT

public:
    // Takes ownership of the shell host's page area (the branches and their stacks).
    AppShell(StateContainer& container, QWidget* pages, QWidget* parent = nullptr);

    QWidget* pages() const { return m_pages; }
    // Makes the next of the frame's parts left to come when it was made out of sight (see
    // DesktopShell::makeNextPart); false once the frame is whole.
    bool makeNextPart();
    AppShellState& state() const { return *m_state; }
    // The frame on screen; null while the other one (or none) is shown.
    DesktopShell* desktopShell() const { return m_desktop; }
    MobileShell* mobileShell() const { return m_mobile; }
    PublicSiteChrome* publicChrome() const { return m_public; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The shell draws nothing of its focus: taking it (a press on a control that takes none,
    // such as the top bar's) paints nothing, where the toolkit would paint the whole window.
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}

private:
    enum class Body { None, Public, Desktop, Mobile };

    void refresh();
    void showSyncNotices();
    void showBody(Body body);
    void releasePages();
    void refreshDrawers();
    void focusFrameLater();

    StateContainer& m_container;
    QWidget* m_pages;
    AppShellState* m_state;
    QVBoxLayout* m_layout;
    Body m_body = Body::None;
    DesktopShell* m_desktop = nullptr;
    MobileShell* m_mobile = nullptr;
    PublicSiteChrome* m_public = nullptr;
};

} // namespace rurevuru
