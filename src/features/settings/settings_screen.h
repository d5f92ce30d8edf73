#pragma once

#include "ui/route_page.h"

namespace rurevuru {

class SettingsLayout;

// The settings page at /settings/:section: the frame with the section the route names.
// The page at /settings lies beneath the section's page; a page builds its frame only once it
// shows (or, opened from another branch, out of sight just before), and its panel once the
// frame has painted. A new section, and a later visit, always get a fresh panel.
class SettingsScreen : public RoutePage
{
    Q_OBJECT

public:
    explicit SettingsScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);

    // The section id the route gives ("account" when it gives none).
    QString section() const;
    // Null until the page has shown; kept, without its panel, once the route has left the
    // settings.
    SettingsLayout* layoutFrame() const { return m_layout; }
    static bool isSettingsPath(const QString& path);
    // While its panel comes, a step a turn, the page beneath waits.
    bool opening() const override;

protected:
    void render() override;
    void routeChanged() override;
    void showEvent(QShowEvent* event) override;

private:
    void dropPanel();
    // Made ahead of its visit and not put in its page stack yet (RoutePage::openInSteps).
    bool outOfItsStack() const;

    SettingsLayout* m_layout = nullptr;
};

} // namespace rurevuru
