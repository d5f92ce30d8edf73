#pragma once

#include <QAbstractButton>
#include <QPointer>

class QVariantAnimation;

namespace rurevuru {

class OverlayLayer;
class ProfileDropdownPanel;
class StateContainer;

// The foot of the sidebar: who is signed in, and the profile menu it opens. The menu is a
// layer of the window's overlay, anchored to the footer, so it may reach beyond a
// collapsed sidebar; it goes with the footer.
class ProfileFooter : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kMenuWidthCollapsed = 224;
    static constexpr int kMenuGap = 8;
    static constexpr int kAvatar = 32;
    static constexpr int kChevronMs = 150;

    ProfileFooter(StateContainer& container, bool collapsed, QWidget* parent = nullptr);
    ~ProfileFooter() override;

    void setCollapsed(bool collapsed);
    bool isCollapsed() const { return m_collapsed; }
    bool isOpen() const { return m_open; }

    // The shown name ("Local" with no user), e-mail ("" with no user) and initial.
    QString name() const;
    QString email() const;
    static QString initialOf(const QString& name);
    // What the Log out question says of the changes still waiting for the server, and the
    // folder the backup of those not sent goes into.
    static QString unsentChangesSentence(int waiting, const QString& backupFolder);

    void toggleMenu();
    void removeOverlay(bool updateState = true);
    void onSelect(const QString& id);
    void confirmLogOut();

    ProfileDropdownPanel* panel() const;
    // Where the menu goes, in the window's coordinates, for a panel of this height.
    QRect menuRect(int height) const;

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void setOpen(bool open);

    StateContainer& m_container;
    bool m_collapsed;
    bool m_open = false;
    QPointer<OverlayLayer> m_overlay;
    QVariantAnimation* m_turn;
};

} // namespace rurevuru
