#pragma once

#include "features/characters/sheet/pill.h"
#include "widgets/keyed_row_list.h"
#include "widgets/section_card.h"

#include <QList>

#include <memory>

namespace rurevuru {

class MiniStat;
class SheetData;
class TextLabel;

// The sheet's spellcasting numbers, spell slots left, cantrips and spells, read-only.
class SpellcastingCard : public SectionCard
{
    Q_OBJECT

public:
    explicit SpellcastingCard(const SheetData& sheet, QWidget* parent = nullptr);

    void refresh();

    // The texts of the pills of one group, for checks.
    QStringList slotPills() const;
    QStringList cantripPills() const;
    QStringList spellPills() const;
    QString abilityShown() const;

private:
    struct PillGroup
    {
        TextLabel* caption = nullptr;
        QWidget* box = nullptr;
        TextLabel* none = nullptr;
        // A pill belongs to its place in the group and is updated in place.
        std::unique_ptr<KeyedRowList<QString, Pill>> pills;
    };
    PillGroup makeGroup(const QString& caption);
    static void fill(PillGroup& group, const QStringList& texts);
    static QStringList textsOf(const PillGroup& group);

    const SheetData& m_sheet;
    QList<MiniStat*> m_stats;
    PillGroup m_slots;
    PillGroup m_cantrips;
    PillGroup m_spells;
};

} // namespace rurevuru
