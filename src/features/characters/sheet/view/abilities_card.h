#pragma once

#include "widgets/section_card.h"

#include <QList>

namespace rurevuru {

class AbilityScoreCard;
class SheetData;
class SheetGridLayout;

// "Ability scores": the six abilities in one row from 560 wide, two to a row below that.
class AbilitiesCard : public SectionCard
{
    Q_OBJECT

public:
    static constexpr int kBreakpoint = 560;
    static constexpr int kGap = 8;

    explicit AbilitiesCard(const SheetData& sheet, QWidget* parent = nullptr);

    void refresh();
    const QList<AbilityScoreCard*>& cards() const { return m_cards; }
    SheetGridLayout* grid() const { return m_grid; }

private:
    const SheetData& m_sheet;
    QList<AbilityScoreCard*> m_cards;
    SheetGridLayout* m_grid;
};

} // namespace rurevuru
