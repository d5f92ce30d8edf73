#pragma once

#include "data/json/json_util.h"
#include "widgets/keyed_row_list.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace rurevuru {

class AppTextField;
class TextLabel;

// The table's reminders: add one with an optional due text, tick it off, remove it.
class RemindersHubBody : public QWidget
{
    Q_OBJECT

public:
    using Changed = std::function<void(Json)>;

    RemindersHubBody(const Json& items, Changed onChanged, QWidget* parent = nullptr);
    ~RemindersHubBody() override;

    void setItems(const Json& items);
    void add();

    // body, else name; due, else notes (trimmed, "—" when empty); ticked only for true.
    static QString titleOf(const Json& reminder);
    static QString subtitleOf(const Json& reminder);
    static bool isDone(const Json& reminder);

    AppTextField* textField() const { return m_text; }
    AppTextField* dueField() const { return m_due; }
    TextLabel* emptyLabel() const { return m_empty; }
    QWidget* reminder(int position) const;
    int reminderCount() const;

private:
    QWidget* makeRow(const Json& reminder, int position);

    Json m_items;
    Changed m_onChanged;
    AppTextField* m_text;
    AppTextField* m_due;
    TextLabel* m_empty;
    std::unique_ptr<KeyedRowList<Json>> m_rows;
};

} // namespace rurevuru
