#pragma once

#include "data/json/json_util.h"

#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace rurevuru {

class CampaignEmptyBody;
class TextLabel;

// The activity section: what the server logged at this table, in stored order, or a
// message while there is nothing. It keeps its own copy of the list; a new list updates the
// blocks in place, and blocks are made again only when their number changes.
class ActivityHubBody : public QWidget
{
    Q_OBJECT

public:
    explicit ActivityHubBody(const Json& items, QWidget* parent = nullptr);

    void setItems(const Json& items);

    // "MMM d, yyyy HH:mm:ss" in local time, in US English, for a time the reader accepts;
    // the text itself through dash() otherwise.
    static QString timeText(const QString& at);

    struct Block
    {
        QWidget* block;
        QLabel* line;
        TextLabel* time;
    };
    const QList<Block>& blocks() const { return m_blocks; }
    CampaignEmptyBody* emptyBody() const { return m_empty; }

private:
    Block makeBlock();

    Json m_items;
    CampaignEmptyBody* m_empty;
    QVBoxLayout* m_blocksLayout;
    QList<Block> m_blocks;
};

} // namespace rurevuru
