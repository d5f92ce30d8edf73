#pragma once

#include <QFuture>
#include <QMainWindow>
#include <QString>
#include <memory>

namespace rurevuru {

class RurevuruApp;
class StateContainer;

// The program's start: prepares the main window, then over the next turns, one step a turn,
// opens the store, gives the window its icon and readies its native window, and makes the
// root once the typefaces are registered; in the turn after that it shows the window and
// gives it the focus. The root is made before the window is visible.
class AppStartup
{
public:
    // Icons are looked for from these folders.
    AppStartup(StateContainer& container, QString workingDir, QString executableDir);
    ~AppStartup();

    // Returns at once: the root comes a few turns later (root() is null until then).
    void start();

    QMainWindow& window() { return m_window; }
    RurevuruApp* root() const { return m_root.get(); }

private:
    // The window's memory for its first picture is filled in over this many turns.
    static constexpr int kBackingStoreParts = 4;

    // Runs step `step` of what comes before the root; false once there is none left.
    bool prepare(int step);
    void prepareLater(int step);
    void makeRoot();

    StateContainer& m_container;
    QString m_workingDir;
    QString m_executableDir;
    QMainWindow m_window;
    std::unique_ptr<RurevuruApp> m_root;
    QFuture<void> m_tlsReady;
};

// Hands the system's own seams to the container.
void useSystemSeams(StateContainer& container);

} // namespace rurevuru
