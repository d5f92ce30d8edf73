#pragma once

#include "widgets/section_card.h"

#include <QList>

namespace rurevuru {

class MiniStat;
class SheetData;

// Eight compact boxes of the character's looks, "—" for what is not filled in.
class AppearanceCard : public SectionCard
{
    Q_OBJECT

public:
    explicit AppearanceCard(const SheetData& sheet, QWidget* parent = nullptr);

    void refresh();
    const QList<MiniStat*>& stats() const { return m_stats; }

private:
    const SheetData& m_sheet;
    QList<MiniStat*> m_stats;
};

} // namespace rurevuru
