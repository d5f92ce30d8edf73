/*
 * Shows the chosen language's name on a button and opens a menu made from appLocales(). Rows, tick
 * and choice are all matched by index in that list. A choice only emits localeChosen(); the button
 * keeps its name until setPreference() is called.
 */
#include "features/auth/locale_switcher.h"

#include "features/auth/auth_choice_menu.h"
#include "i18n/app_locale.h"
#include "widgets/app_popup_menu.h"

#include <QKeyEvent>

namespace rurevuru {

namespace {

// Returns -1 for a code not in the list: shownName() then gives "English", and openMenu() passes
// the -1 on as the current row.
int indexOfCode(const QString& code)
{
    const auto& locales = appLocales();
    for (size_t i = 0; i < locales.size(); ++i) {
        if (locales[i].code == code)
            return int(i);
    }
    return -1;
}

} // namespace

LocaleSwitcher::LocaleSwitcher(const QString& preference, QWidget* parent)
    : AppMenuButton(shownName(preference), IconId("languages"), {}, parent), m_preference(preference)
{
    setObjectName(QStringLiteral("locale-switcher"));
    setToolTip(QStringLiteral("Language"));
    setAccessibleName(QStringLiteral("Language"));
    // The base button opens nothing without actions of its own; this menu is ours.
    connect(this, &QAbstractButton::clicked, this, [this] { openMenu(); });
}

QString LocaleSwitcher::shownName(const QString& preference)
{
    const int index = indexOfCode(preference);
    return index < 0 ? QStringLiteral("English") : appLocales()[size_t(index)].nativeName;
}

void LocaleSwitcher::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openMenu();
        event->accept();
        return;
    }
    AppMenuButton::keyPressEvent(event);
}

AppPopupMenu* LocaleSwitcher::shownMenu() const
{
    return m_menu;
}

void LocaleSwitcher::setPreference(const QString& preference)
{
    m_preference = preference;
    setText(shownName(preference));
    // The new name may be longer or shorter, so the layout has to ask for the size again.
    updateGeometry();
    update();
}

AppPopupMenu* LocaleSwitcher::openMenu()
{
    // The pointer clears itself when the menu is destroyed, so a repeated call returns the
    // existing menu and a later one builds a new one.
    if (m_menu)
        return m_menu;
    QStringList labels;
    for (const AppLocale& locale : appLocales())
        labels.append(locale.nativeName);
    // The callback may run after the button is gone, hence the guarded pointer; an index outside
    // the list emits nothing.
    QPointer<LocaleSwitcher> self(this);
    m_menu = openSwitcherMenu(this, labels, indexOfCode(m_preference), [self](int index) {
        if (self && index >= 0 && index < int(appLocales().size()))
            emit self->localeChosen(appLocales()[size_t(index)].code);
    });
    return m_menu;
}

} // namespace rurevuru

#include "moc_locale_switcher.cpp"
