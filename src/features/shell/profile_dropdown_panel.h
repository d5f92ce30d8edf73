#pragma once

#include "theme/icons.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace rurevuru {

// One row of the profile menu as the menu lists it.
struct ProfileMenuItem
{
    QString id;
    QString label;
    char32_t icon = 0;
};

// The seven rows above the divider, in order; "Log out" follows the divider.
const std::vector<ProfileMenuItem>& profileMenuItems();
const ProfileMenuItem& profileLogoutItem();

// A row of the profile menu: icon and label, filled on hover.
class ProfileDropdownItem : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kHeight = 32;

    ProfileDropdownItem(IconId icon, const QString& label, std::function<void()> onTap,
                        QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IconId m_icon;
};

// The floating profile menu: the account's name and e-mail, then its rows. A row's tap
// hands its id to onSelect.
class ProfileDropdownPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRadius = 10;

    ProfileDropdownPanel(const QString& name, const QString& email,
                         std::function<void(const QString&)> onSelect, QWidget* parent = nullptr);

    // The row of this id.
    ProfileDropdownItem* item(const QString& id) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace rurevuru
