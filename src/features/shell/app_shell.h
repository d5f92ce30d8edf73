#pragma once

#include <QWidget>

namespace rurevuru {

class NavigationShell;

// The frame around every page inside the shell; for now it only shows the current
// branch's page stack.
class AppShell : public QWidget
{
    Q_OBJECT

public:
    // Takes ownership of the navigation shell.
    explicit AppShell(NavigationShell* navigationShell, QWidget* parent = nullptr);

    NavigationShell* navigationShell() const { return m_navigationShell; }

private:
    NavigationShell* m_navigationShell;
};

} // namespace rurevuru
