#pragma once

#include <QWidget>

namespace rurevuru {

class ApiEnvSwitcher;
class LocaleSwitcher;
class StateContainer;
class ThemeToggleButton;

// The frame of the sign-in pages: the page over the plain background (background when the
// theme in effect is dark, muted when light), the hidden server chooser 16 from the top
// left corner, and 16 from the top right corner the language switcher with the theme
// toggle 12 to its right.
class AuthChrome : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kInset = 16;
    static constexpr int kGap = 12;

    // Takes ownership of the content, which fills the frame under the corner controls.
    AuthChrome(StateContainer& container, QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    ApiEnvSwitcher* serverChooser() const { return m_server; }
    LocaleSwitcher* localeSwitcher() const { return m_locale; }
    ThemeToggleButton* themeToggle() const { return m_toggle; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeCorners();

    StateContainer& m_container;
    QWidget* m_content;
    ApiEnvSwitcher* m_server;
    LocaleSwitcher* m_locale;
    ThemeToggleButton* m_toggle;
};

} // namespace rurevuru
