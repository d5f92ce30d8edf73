#pragma once

#include <QWidget>

class QVBoxLayout;

namespace rurevuru {

class AuthWordmark;
class StateContainer;
class ThemeToggleButton;

// The frame of the public pages while nobody is signed in: a top bar 56 high with the
// wordmark (a click opens /login) and the theme toggle, the routed page below it.
class PublicSiteChrome : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kBarHeight = 56;

    explicit PublicSiteChrome(StateContainer& container, QWidget* parent = nullptr);

    // Puts the page under the bar (taking it from wherever it was); null takes it out.
    void setPage(QWidget* page);
    QWidget* page() const { return m_page; }
    QWidget* topBar() const { return m_bar; }
    AuthWordmark* wordmark() const { return m_wordmark; }
    ThemeToggleButton* themeToggle() const { return m_toggle; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_bar;
    AuthWordmark* m_wordmark;
    ThemeToggleButton* m_toggle;
    QVBoxLayout* m_layout;
    QWidget* m_page = nullptr;
};

} // namespace rurevuru
