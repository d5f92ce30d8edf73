/*
 * Shows the language choices as rows of cards and stores the one clicked as the locale preference.
 * The list of values is filled first and the cards are made from it in order, so a card and its
 * value share one index throughout. The constructor makes the first row and each later request
 * makes one more. Clicks write to the locale provider, and the selection is drawn from what that
 * provider holds.
 */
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
#include "widgets/tab_chain.h"

#include <QVBoxLayout>

namespace rurevuru {

namespace {

// Cards to a row of the grid from 720 pixels on; each later row is a part of the panel.
constexpr int kColumns = 3;

} // namespace

LanguagePage::LanguagePage(StateContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container)
{
    // Must be complete before the first makeRow, which takes its length as the number of cards to
    // make. "auto" holds index 0, so each locale sits one place further here than in appLocales().
    m_values.append(QStringLiteral("auto"));
    for (const AppLocale& locale : appLocales())
        m_values.append(locale.code);

    auto* grids = new QWidget;
    m_grids = new QVBoxLayout(grids);
    m_grids->setContentsMargins(0, 0, 0, 0);
    m_grids->setSpacing(SettingsChoiceGrid::kGap);
    m_grids->addWidget(makeRow());
    auto* body = new SettingsCardBody(
        {settingsStack({new SettingsLabel(QStringLiteral("Language")), grids}, space::md),
         new SettingsNote(QStringLiteral("Changing language reloads the page so every menu can update."))});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(
        new SectionCard(QStringLiteral("Language"),
                        QStringLiteral("Saved to your account. The page reloads when you change it."), body));
    m_container.watch(localeProvider, this, [this] { render(); });
    render();
}

// The number of cards made so far is the cursor, so each call resumes where the last one stopped.
// With 7 locales there are 8 values: the calls give rows of 3, 3 and 2 cards, then null.
QWidget* LanguagePage::makeRow()
{
    if (m_cards.size() >= m_values.size())
        return nullptr;
    QList<SettingsChoiceCard*> row;
    while (row.size() < kColumns && m_cards.size() < m_values.size()) {
        const qsizetype i = m_cards.size();
        SettingsChoiceCard* card = nullptr;
        if (i == 0) {
            card = new SettingsChoiceCard(IconId("monitor-smartphone"), QStringLiteral("Browser"),
                                          QStringLiteral("Match your device language"));
            card->setObjectName(QStringLiteral("settings-language-auto"));
        } else {
            // Shifts back by one for "auto": card 4 shows appLocales()[3], whose code is
            // m_values[4].
            const AppLocale& locale = appLocales()[std::size_t(i - 1)];
            card = new SettingsChoiceCard(IconId("languages"), locale.nativeName, subtitleFor(locale));
            card->setObjectName(QStringLiteral("settings-language-") + locale.code);
        }
        // A copy for the click handler, which runs long after this loop and its index are gone.
        const QString value = m_values[i];
        connect(card, &SettingsChoiceCard::clicked, this, [this, value] {
            runWrite(this, WriteFailure::snackBar(),
                     [this, &value] { m_container.read(localeProvider).setLocale(value); });
        });
        m_cards.append(card);
        row.append(card);
    }
    return new SettingsChoiceGrid(row, kColumns);
}

QWidget* LanguagePage::makeNextPart()
{
    return makeRow();
}

void LanguagePage::placePart(QWidget* part)
{
    // Runs for the first later row, or if the remembered widget has been destroyed. The stops are
    // gathered before the new row joins the layout; afterwards its own cards would be among them
    // and the last stop could lie inside the row being chained.
    if (!m_lastStop) {
        const std::vector<QWidget*> stops = tabStopsWithin(this);
        m_lastStop = stops.empty() ? nullptr : stops.back();
    }
    m_grids->addWidget(part);
    m_lastStop = chainTabStops(m_lastStop, part);
    // Chosen meanwhile, the preference shows on the cards as they join.
    render();
}

// For example, a locale with native name "Deutsch" and English name "German" gets "German"; one
// named "English" in both gets the general phrase, as repeating the title would tell nothing.
QString LanguagePage::subtitleFor(const AppLocale& locale)
{
    return locale.nativeName == locale.englishName ? QStringLiteral("Use this language") : locale.englishName;
}

// Loops over the cards, not the values, because there are fewer cards while rows are still to
// come. A stored preference that matches no value leaves every card unselected.
void LanguagePage::render()
{
    const QString preference = m_container.read(localeProvider).get();
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        m_cards[i]->setSelected(m_values[i] == preference);
}

} // namespace rurevuru

#include "moc_language_page.cpp"
