#pragma once

#include "data/json/json_fwd.h"
#include "features/characters/sheet/mini_stat.h"
#include "widgets/keyed_row_list.h"
#include "widgets/section_card.h"

#include <memory>

class QVBoxLayout;

namespace rurevuru {

class SheetData;
class TextLabel;

// Every custom resource tracker of the sheet with its current and maximum amounts, read-only.
class ResourcesCard : public SectionCard
{
    Q_OBJECT

public:
    explicit ResourcesCard(const SheetData& sheet, QWidget* parent = nullptr);

    // "current / max" as stored: the current value when the tracker has one, else max - used.
    static QString valueLine(const Json& tracker);
    void refresh();

private:
    const SheetData& m_sheet;
    QVBoxLayout* m_column;
    TextLabel* m_empty;
    // Trackers have no identity of their own: a row belongs to its place in the list.
    std::unique_ptr<KeyedRowList<Json, MiniStat>> m_stats;
};

} // namespace rurevuru
