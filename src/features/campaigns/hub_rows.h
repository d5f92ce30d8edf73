#pragma once

#include "data/json_util.h"

#include <QBoxLayout>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

namespace rurevuru {

// The rows of a hub list, one per position. Hub items have no identity of their own, so a
// row belongs to its position: a new list makes a row again only where the item at that
// position changed, and leaves every other row (and whatever it holds) alone.
class HubRows
{
public:
    using Make = std::function<QWidget*(const Json& item, int position)>;

    // Rows go into layout from index `first` on, in list order.
    HubRows(QBoxLayout* layout, Make make, int first = 0)
        : m_layout(layout), m_make(std::move(make)), m_first(first)
    {}

    // Follows a new list; returns how many rows were made.
    int apply(const Json& items)
    {
        int made = 0;
        const int count = items.is_array() ? int(items.size()) : 0;
        while (int(m_rows.size()) > count) {
            drop(m_rows.back().second);
            m_rows.pop_back();
        }
        for (int i = 0; i < count; ++i) {
            const Json& item = items[std::size_t(i)];
            if (i < int(m_rows.size()) && m_rows[std::size_t(i)].first == item)
                continue;
            QWidget* row = m_make(item, i);
            ++made;
            if (i < int(m_rows.size())) {
                drop(m_rows[std::size_t(i)].second);
                m_rows[std::size_t(i)] = {item, row};
            } else {
                m_rows.emplace_back(item, row);
            }
            m_layout->insertWidget(m_first + i, row);
        }
        return made;
    }

    int size() const { return int(m_rows.size()); }
    // The list the rows show, as last applied.
    Json items() const
    {
        Json list = Json::array();
        for (const auto& row : m_rows)
            list.push_back(row.first);
        return list;
    }
    QWidget* row(int position) const { return m_rows[std::size_t(position)].second; }

private:
    // A row may be the sender of the click that changed the list, so it goes later.
    void drop(QWidget* row)
    {
        m_layout->removeWidget(row);
        row->hide();
        row->deleteLater();
    }

    QBoxLayout* m_layout;
    Make m_make;
    int m_first;
    std::vector<std::pair<Json, QWidget*>> m_rows;
};

} // namespace rurevuru
