#pragma once

#include "data/json/json_util.h"
#include "widgets/keyed_row_list.h"

#include <QList>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace rurevuru {

class TextLabel;

// The botany section: the field guide, and the plants logged for the campaign. It keeps
// its own copy of the list; a plant's row belongs to its place in the list and is updated
// in place.
class BotanyHubBody : public QWidget
{
    Q_OBJECT

public:
    explicit BotanyHubBody(const Json& items, QWidget* parent = nullptr);

    void setItems(const Json& items);

    TextLabel* countLabel() const { return m_count; }
    // One per logged plant, in stored order: the title and the subtitle.
    struct PlantRow
    {
        QWidget* row;
        TextLabel* title;
        TextLabel* subtitle;
    };
    QList<PlantRow> plantRows() const;

private:
    QWidget* guideCard(int index) const;
    static QWidget* makeRow();
    static PlantRow partsOf(QWidget* row);

    Json m_items;
    TextLabel* m_count;
    QWidget* m_rowsGap;
    std::unique_ptr<KeyedRowList<Json>> m_rows;
};

} // namespace rurevuru
