#pragma once

#include "theme/icons.h"

#include <QAbstractButton>
#include <QList>

namespace rurevuru {

class AppPopupMenu;

// One entry of an AppMenuButton's menu.
struct AppMenuAction
{
    QString id; // handed to actionSelected
    QString label;
    IconId icon;
    bool emphasized = false;
    bool dividerAfter = false;
};

// A 36-pixel menu trigger (icon, label, down chevron) whose menu opens 4 pixels below it.
// Choosing an entry closes the menu and emits actionSelected with the entry's id; closing
// the menu otherwise emits nothing.
class AppMenuButton : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kHeight = 36;
    static constexpr int kMenuMinWidth = 220;

    AppMenuButton(const QString& label, IconId icon, const QList<AppMenuAction>& actions,
                  QWidget* parent = nullptr);

    const QList<AppMenuAction>& actions() const { return m_actions; }
    void setActions(const QList<AppMenuAction>& actions) { m_actions = actions; }
    bool isMenuOpen() const { return m_menu != nullptr; }
    AppPopupMenu* menu() const { return m_menu; }
    void openMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void actionSelected(const QString& id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    IconId m_icon;
    QList<AppMenuAction> m_actions;
    AppPopupMenu* m_menu = nullptr;
    bool m_hovered = false;
};

} // namespace rurevuru
