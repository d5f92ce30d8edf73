#pragma once

#include "ui/live_list_model.h"
#include "ui/table_row_delegate.h"

#include <QList>
#include <QString>

namespace rurevuru {

// A painted table over a LiveListModel of rows worked out once per record: each column
// names the field of the row its cells read, so a screen's delegate is its table of columns
// and its buttons.
template <typename Row> class ItemTableDelegate : public TableRowDelegate
{
public:
    // A column and the row's text it shows; a position column and the actions read none.
    struct ItemColumn
    {
        TableColumn column;
        QString Row::*text = nullptr;
    };

    ItemTableDelegate(const LiveListModel<Row>& model, const QList<ItemColumn>& columns,
                      QObject* parent = nullptr)
        : TableRowDelegate(tableColumns(columns), parent), m_model(model)
    {
        for (const ItemColumn& column : columns)
            m_texts.append(column.text);
    }

    // The row drawn at `index`; none for an invalid index (the one buttons are measured with).
    const Row* rowAt(const QModelIndex& index) const
    {
        if (!index.isValid() || index.row() >= m_model.rowCount())
            return nullptr;
        return &m_model.item(index.row());
    }

protected:
    QString text(const QModelIndex& index, int column) const override
    {
        const Row* row = rowAt(index);
        QString Row::*field = m_texts.value(column, nullptr);
        return row != nullptr && field != nullptr ? (*row).*field : QString();
    }

private:
    static QList<TableColumn> tableColumns(const QList<ItemColumn>& columns)
    {
        QList<TableColumn> table;
        for (const ItemColumn& column : columns)
            table.append(column.column);
        return table;
    }

    const LiveListModel<Row>& m_model;
    QList<QString Row::*> m_texts;
};

} // namespace rurevuru
