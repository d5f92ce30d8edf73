#pragma once

#include "widgets/section_card.h"

#include <QList>

namespace rurevuru {

class MiniStat;
class SheetData;
class SheetStatGrid;

// "Combat": armour class, initiative, speed, hit points, temporary hit points, hit dice
// and death saves.
class CombatCard : public SectionCard
{
    Q_OBJECT

public:
    explicit CombatCard(const SheetData& sheet, QWidget* parent = nullptr);

    void refresh();
    const QList<MiniStat*>& stats() const { return m_stats; }
    SheetStatGrid* grid() const { return m_grid; }

    struct Shown
    {
        QString value;
        QString suffix;
    };
    // The values in stat order.
    static QList<Shown> values(const SheetData& sheet);

private:
    const SheetData& m_sheet;
    SheetStatGrid* m_grid;
    QList<MiniStat*> m_stats;
};

} // namespace rurevuru
