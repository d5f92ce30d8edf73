#pragma once

#include "data/json_util.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace rurevuru {

class TextLabel;

// The botany section: the field guide, and the plants logged for the campaign. It keeps
// its own copy of the list; a new list updates the rows in place, and rows are made again
// only when their number changes.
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
    const QList<PlantRow>& plantRows() const { return m_rows; }

private:
    QWidget* guideCard(int index) const;
    PlantRow makeRow();

    Json m_items;
    TextLabel* m_count;
    QWidget* m_rowsGap;
    QVBoxLayout* m_rowsLayout;
    QList<PlantRow> m_rows;
};

} // namespace rurevuru
