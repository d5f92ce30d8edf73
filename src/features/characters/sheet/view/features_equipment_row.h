#pragma once

#include "features/characters/sheet/two_col.h"

#include <QList>

namespace rurevuru {

class MiniStat;
class SheetData;
class SheetTextSection;

// "Features & traits" beside "Equipment" with the five coin purses under the equipment.
class FeaturesEquipmentRow : public TwoCol
{
    Q_OBJECT

public:
    explicit FeaturesEquipmentRow(const SheetData& sheet, QWidget* parent = nullptr);

    void refresh();
    SheetTextSection* features() const { return m_features; }
    SheetTextSection* equipment() const { return m_equipment; }
    // cp, sp, ep, gp, pp in that order.
    const QList<MiniStat*>& coins() const { return m_coins; }

private:
    const SheetData& m_sheet;
    SheetTextSection* m_features;
    SheetTextSection* m_equipment;
    QList<MiniStat*> m_coins;
};

} // namespace rurevuru
