#pragma once

#include "widgets/section_card.h"

#include <QList>

namespace rurevuru {

class MiniStat;
class Pill;
class SheetData;
class TextLabel;
class WrapLayout;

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
        WrapLayout* wrap = nullptr;
        TextLabel* none = nullptr;
        QList<Pill*> pills;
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
