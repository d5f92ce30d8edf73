#pragma once

#include "features/settings/settings_panel_parts.h"
#include "i18n/app_locale.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace rurevuru {

class SettingsChoiceCard;
class StateContainer;

// The language section: "Browser" (follow the device) and one card per language; a tap sets
// the preference, the selected card too (stored and sent again). The first row of cards comes
// with the panel, each later row (names in scripts of their own) as the panel's later part, a
// grid of its own 12 below the one before, as the rows of one grid stand.
class LanguagePage : public QWidget, public SettingsPanelParts
{
    Q_OBJECT

public:
    explicit LanguagePage(StateContainer& container, QWidget* parent = nullptr);

    // "Use this language" where the language's own name is its English name, else the
    // English name.
    static QString subtitleFor(const AppLocale& locale);

    // "Browser" first, then the languages in their order.
    const QList<SettingsChoiceCard*>& cards() const { return m_cards; }

    QWidget* makeNextPart() override;
    bool placesPartsInside() const override { return true; }
    void placePart(QWidget* part) override;

private:
    // The grid of the next row of cards; null once every language has its card.
    QWidget* makeRow();
    void render();

    StateContainer& m_container;
    QList<SettingsChoiceCard*> m_cards;
    QStringList m_values;
    QVBoxLayout* m_grids = nullptr;
    QPointer<QWidget> m_lastStop;
};

} // namespace rurevuru
