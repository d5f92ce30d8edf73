#include "features/settings/language_page.h"

#include "features/settings/settings_card_body.h"
#include "features/settings/settings_choice_card.h"
#include "features/settings/settings_choice_grid.h"
#include "features/settings/settings_text.h"
#include "state/preference_controllers.h"
#include "state/preference_providers.h"
#include "state/state_container.h"
#include "theme/spacing.h"
#include "ui/write_failure.h"
#include "widgets/section_card.h"

#include <QVBoxLayout>

namespace rurevuru {

LanguagePage::LanguagePage(StateContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container)
{
    auto* browser = new SettingsChoiceCard(IconId("monitor-smartphone"), QStringLiteral("Browser"),
                                           QStringLiteral("Match your device language"));
    browser->setObjectName(QStringLiteral("settings-language-auto"));
    m_cards.append(browser);
    m_values.append(QStringLiteral("auto"));
    for (const AppLocale& locale : appLocales()) {
        auto* card = new SettingsChoiceCard(IconId("languages"), locale.nativeName, subtitleFor(locale));
        card->setObjectName(QStringLiteral("settings-language-") + locale.code);
        m_cards.append(card);
        m_values.append(locale.code);
    }
    for (qsizetype i = 0; i < m_cards.size(); ++i) {
        const QString value = m_values[i];
        connect(m_cards[i], &SettingsChoiceCard::clicked, this, [this, value] {
            runWrite(this, WriteFailure::snackBar(),
                     [this, &value] { m_container.read(localeProvider).setLocale(value); });
        });
    }

    auto* body = new SettingsCardBody(
        {settingsStack({new SettingsLabel(QStringLiteral("Language")), new SettingsChoiceGrid(m_cards, 3)},
                       space::md),
         new SettingsNote(QStringLiteral("Changing language reloads the page so every menu can update."))});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(
        new SectionCard(QStringLiteral("Language"),
                        QStringLiteral("Saved to your account. The page reloads when you change it."), body));
    m_container.watch(localeProvider, this, [this] { render(); });
    render();
}

QString LanguagePage::subtitleFor(const AppLocale& locale)
{
    return locale.nativeName == locale.englishName ? QStringLiteral("Use this language") : locale.englishName;
}

void LanguagePage::render()
{
    const QString preference = m_container.read(localeProvider).get();
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        m_cards[i]->setSelected(m_values[i] == preference);
}

} // namespace rurevuru

#include "moc_language_page.cpp"
