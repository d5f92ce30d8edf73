#pragma once

#include "widgets/app_menu_button.h"

#include <QPointer>

namespace rurevuru {

// The language button of the sign-in frame: the native name of the chosen language
// ("English" for "auto"), tooltip "Language". Its menu lists the six languages and ticks
// the one the preference names; a choice emits localeChosen with its code.
class LocaleSwitcher : public AppMenuButton
{
    Q_OBJECT

public:
    explicit LocaleSwitcher(const QString& preference, QWidget* parent = nullptr);

    QString preference() const { return m_preference; }
    void setPreference(const QString& preference);
    AppPopupMenu* openMenu();
    AppPopupMenu* shownMenu() const;

    // The name the button shows for a preference.
    static QString shownName(const QString& preference);

signals:
    void localeChosen(const QString& code);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_preference;
    QPointer<AppPopupMenu> m_menu;
};

} // namespace rurevuru
