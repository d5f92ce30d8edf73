#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>

namespace rurevuru {

class RurevuruApp;
class StateContainer;

// The program's start: prepares the main window, and once the window is ready (without
// waiting for it) sets its icon, shows it and gives it the focus; the root starts at once,
// so its first build may come before the window is visible.
class AppStartup
{
public:
    // Icons are looked for from these folders.
    AppStartup(StateContainer& container, QString workingDir, QString executableDir);
    ~AppStartup();

    void start();

    QMainWindow& window() { return m_window; }
    RurevuruApp* root() const { return m_root.get(); }

private:
    StateContainer& m_container;
    QString m_workingDir;
    QString m_executableDir;
    QMainWindow m_window;
    std::unique_ptr<RurevuruApp> m_root;
};

// Hands the system's own seams to the container.
void useSystemSeams(StateContainer& container);

} // namespace rurevuru
