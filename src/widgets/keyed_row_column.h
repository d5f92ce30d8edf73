#pragma once

#include <QBoxLayout>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace rurevuru {

// Helpers for a KeyedRows of row widgets stacked in one column layout.

// The drop step of such a recipe: takes the row out of the column and deletes it once
// control is back in the event loop, since a button inside the row may be the one whose
// click dropped it.
inline std::function<void(QWidget*&)> dropRowLater(QBoxLayout* column)
{
    return [column](QWidget*& row) {
        column->removeWidget(row);
        row->hide();
        row->deleteLater();
    };
}

// Stacks the rows in the column in their order.
inline void placeRows(QBoxLayout* column, const QList<QWidget*>& rows)
{
    for (QWidget* row : rows)
        column->removeWidget(row);
    for (QWidget* row : rows)
        column->addWidget(row);
}

// A key for an item known by identity: items that share an identity are told apart by how
// many came before them in the same list.
inline QString occurrenceKey(QHash<QString, int>& seen, const QString& identity)
{
    return identity + QLatin1Char('#') + QString::number(seen[identity]++);
}

} // namespace rurevuru
