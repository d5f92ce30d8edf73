#pragma once

#include <QAbstractButton>
#include <QWidget>

class QHBoxLayout;

namespace rurevuru {

class AppIconButton;
class AppShellState;
class Breadcrumbs;
class OnlinePill;
class StateContainer;
class TopBarIconButton;
class TopBarRule;

// The search field look-alike of the wide top bar: a search icon, "Search" and the key
// chip "Ctrl K"; a click opens the command palette.
class TopBarSearchField : public QAbstractButton
{
    Q_OBJECT

public:
    explicit TopBarSearchField(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The 64-high bar above every signed-in page: the sidebar or menu button, the breadcrumbs,
// and the actions. Which actions stand in the bar and which go into the "More" menu
// depends on the width inside the bar's margins: compact below 720 (and always in the
// narrow layout), narrow below 520.
class TopBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 64;
    static constexpr int kCompactBelow = 720;
    static constexpr int kNarrowBelow = 520;
    static constexpr int kWideSearchFrom = 900;

    // mobile: the bar of the narrow layout (drawers instead of side panels).
    TopBar(StateContainer& container, AppShellState& shell, bool mobile, QWidget* parent = nullptr);

    bool isMobile() const { return m_mobile; }
    bool compact() const { return m_compact; }
    bool narrow() const { return m_narrow; }
    // The width inside the bar's margins, which the width classes come from.
    int innerWidth() const;

    // The rows of the "More" menu in the bar's current state: (label, value).
    QList<QPair<QString, QString>> moreRows() const;
    void chooseMore(const QString& value);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildLeft(QHBoxLayout* row);
    void buildRight(QHBoxLayout* row);
    void refresh();
    void applyWidth();
    void toggleSidebar();
    void togglePins();
    void toggleTheme();
    void toggleFullScreen();
    void showMore();

    StateContainer& m_container;
    AppShellState& m_shell;
    bool m_mobile;
    bool m_compact = false;
    bool m_narrow = false;
    bool m_pinsCollapsedAtBuild = false;
    TopBarIconButton* m_sidebar = nullptr;
    TopBarRule* m_rule = nullptr;
    Breadcrumbs* m_breadcrumbs = nullptr;
    OnlinePill* m_pill = nullptr;
    TopBarIconButton* m_pins = nullptr;
    TopBarIconButton* m_notifications = nullptr;
    TopBarIconButton* m_searchIcon = nullptr;
    TopBarSearchField* m_searchField = nullptr;
    TopBarIconButton* m_calculator = nullptr;
    TopBarIconButton* m_fullScreen = nullptr;
    TopBarIconButton* m_theme = nullptr;
    TopBarIconButton* m_more = nullptr;
};

} // namespace rurevuru
