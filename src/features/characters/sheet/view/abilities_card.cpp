/*
 * Shows one card per ability in a grid of six columns, or two when narrow. The cards are made
 * once, and refresh rereads the scores from the sheet, matching m_cards to abilityKeys by index,
 * so both must keep the same order.
 */
#include "features/characters/sheet/view/abilities_card.h"

#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/sheet_grid_layout.h"
#include "widgets/ability_score_card.h"

namespace rurevuru {

AbilitiesCard::AbilitiesCard(const SheetData& sheet, QWidget* parent)
    : SectionCard(QStringLiteral("Ability scores"), QString(), new QWidget, nullptr, parent,
                  SectionStyle::Sheet),
      m_sheet(sheet)
{
    setObjectName(QStringLiteral("sheetAbilities"));
    m_grid = new SheetGridLayout([](int width) { return width >= kBreakpoint ? 6 : 2; }, kGap, kGap, body());
    for (int i = 0; i < abilityKeys.size(); ++i) {
        // The 10 and 0 are only starting values; refresh() below replaces them before the
        // constructor ends.
        auto* card = new AbilityScoreCard(abilityKeys.at(i), 10, 0, abilityNames.at(i), body());
        m_cards.append(card);
        m_grid->addWidget(card);
    }
    refresh();
}

void AbilitiesCard::refresh()
{
    for (int i = 0; i < abilityKeys.size(); ++i) {
        const int score = m_sheet.abilityScore(abilityKeys.at(i));
        m_cards.at(i)->setScore(score, abilityModifier(score));
    }
}

} // namespace rurevuru

#include "moc_abilities_card.cpp"
