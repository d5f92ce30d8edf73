#pragma once

#include "i18n/app_locale.h"

#include <QList>
#include <QWidget>

namespace rurevuru {

class SettingsChoiceCard;
class StateContainer;

// The language section: "Browser" (follow the device) and one card per language; a tap sets
// the preference, the selected card too (stored and sent again).
class LanguagePage : public QWidget
{
    Q_OBJECT

public:
    explicit LanguagePage(StateContainer& container, QWidget* parent = nullptr);

    // "Use this language" where the language's own name is its English name, else the
    // English name.
    static QString subtitleFor(const AppLocale& locale);

    // "Browser" first, then the languages in their order.
    const QList<SettingsChoiceCard*>& cards() const { return m_cards; }

private:
    void render();

    StateContainer& m_container;
    QList<SettingsChoiceCard*> m_cards;
    QStringList m_values;
};

} // namespace rurevuru
