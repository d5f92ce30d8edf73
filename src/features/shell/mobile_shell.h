#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QVariantAnimation;
class QVBoxLayout;

namespace rurevuru {

class AppShellState;
class AppSidebar;
class PinsRail;
class ShellDrawerShadow;
class ShellScrim;
class StateContainer;
class TopBar;
class UpdateBanner;

// The narrow layout of the signed-in frame: the update banner, the top bar and the page in
// a column, with the sidebar sliding in from the left and the pins from the right over a
// scrim. Whether a drawer is open is told from outside; a tap on the scrim asks to close
// the open ones.
class MobileShell : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSidebarWidth = 256;
    static constexpr int kPinsWidth = 264;
    // Closed drawers sit this much further out than their width, so their shadow is hidden too.
    static constexpr int kHiddenShadow = 8;
    static constexpr int kSlideMs = 200;
    static constexpr int kScrimMs = 180;
    static constexpr qreal kOpenElevation = 16;

    struct Callbacks
    {
        std::function<void()> onCloseSidebar;
        std::function<void()> onClosePins;
    };

    MobileShell(StateContainer& container, AppShellState& shell, Callbacks callbacks,
                QWidget* parent = nullptr);

    void setPage(QWidget* page);
    QWidget* takePage();

    // Opens or closes the drawers, sliding them over the page.
    void setDrawers(bool sidebarOpen, bool pinsOpen);
    void setScrimColor(const QColor& color);
    bool sidebarOpen() const { return m_sidebarOpen; }
    bool pinsOpen() const { return m_pinsOpen; }

    QWidget* sidebarDrawer() const { return m_sidebarDrawer; }
    QWidget* pinsDrawer() const { return m_pinsDrawer; }
    ShellScrim* scrim() const { return m_scrim; }
    TopBar* topBar() const { return m_topBar; }
    UpdateBanner* banner() const { return m_banner; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutDrawers();
    void tapScrim();

    Callbacks m_callbacks;
    bool m_sidebarOpen = false;
    bool m_pinsOpen = false;
    QWidget* m_content;
    QVBoxLayout* m_column;
    UpdateBanner* m_banner;
    TopBar* m_topBar;
    ShellScrim* m_scrim;
    ShellDrawerShadow* m_sidebarShadow;
    QWidget* m_sidebarDrawer;
    ShellDrawerShadow* m_pinsShadow;
    QWidget* m_pinsDrawer;
    QVariantAnimation* m_sidebarSlide;
    QVariantAnimation* m_pinsSlide;
    QWidget* m_page = nullptr;
};

// The barrier under the narrow layout's drawers: it fades in while a drawer is open and
// lets the pointer through while none is.
class ShellScrim : public QWidget
{
    Q_OBJECT

public:
    explicit ShellScrim(QWidget* parent = nullptr);

    void setColor(const QColor& color);
    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    qreal opacity() const { return m_opacity; }

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor m_color;
    bool m_shown = false;
    qreal m_opacity = 0;
    QVariantAnimation* m_fade;
};

} // namespace rurevuru
