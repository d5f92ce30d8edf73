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
// root once the typefaces are registered and their faces loaded. A sign-in page the root shows first is made in the
// turns after that, a part a turn; then the window shows and takes the focus. The root and its
// first page are made before the window is visible.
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
    // A first page made in parts is painted ahead in this many bands, a turn each.
    static constexpr int kPaintAheadBands = 3;

    // Runs step `step` of what comes before the root; false once there is none left.
    bool prepare(int step);
    void prepareLater(int step);
    // Loads typeface `face` of those every first page draws with, a turn from now, then the
    // next; the root once none is left.
    void loadFaceLater(int face);
    void makeRoot();
    // Runs the next step of what comes between the root and the window's show; false once
    // there is none left.
    bool finish();
    void finishLater();

    StateContainer& m_container;
    QString m_workingDir;
    QString m_executableDir;
    QMainWindow m_window;
    std::unique_ptr<RurevuruApp> m_root;
    QFuture<void> m_tlsReady;
    QFuture<void> m_imagePlugins;
    bool m_shown = false;
    // Whether the first page was made in parts, and the steps taken since.
    bool m_pageInParts = false;
    int m_afterParts = 0;
};

// Hands the system's own seams to the container.
void useSystemSeams(StateContainer& container);

} // namespace rurevuru
