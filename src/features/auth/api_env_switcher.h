#pragma once

#include "data/remote/api_config.h"

#include <QPointer>
#include <QWidget>

namespace rurevuru {

class AppMenuButton;
class AppPopupMenu;
class StateContainer;

// The hidden server chooser of the sign-in frame. Until it has been tapped 20 times it is
// an invisible 48-by-48 square that counts taps anywhere inside it; then it is a "Server"
// button with the current choice, whose menu switches the server at once. The count
// belongs to this widget alone, so every sign-in page starts hidden again.
class ApiEnvSwitcher : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSquare = 48;
    static constexpr int kTapsToReveal = 20;

    explicit ApiEnvSwitcher(StateContainer& container, QWidget* parent = nullptr);

    int tapCount() const { return m_tapCount; }
    bool isRevealed() const { return m_button != nullptr; }
    AppMenuButton* button() const { return m_button; }
    AppPopupMenu* shownMenu() const;
    AppPopupMenu* openMenu();

    // "Local MySQL", or the host name of the public site.
    QString labelOf(ApiEnv env) const;

    QSize sizeHint() const override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reveal();
    void refresh();

    StateContainer& m_container;
    int m_tapCount = 0;
    AppMenuButton* m_button = nullptr;
    QPointer<AppPopupMenu> m_menu;
};

} // namespace rurevuru
