#pragma once

#include "data/json/json_util.h"
#include "widgets/keyed_row_list.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace rurevuru {

class AppTextField;
class Clock;
class TextLabel;

// Questions for the GM: a field to ask one, and the questions asked so far, oldest first.
class QuestionsHubBody : public QWidget
{
    Q_OBJECT

public:
    using Changed = std::function<void(Json)>;

    QuestionsHubBody(const Json& items, const Clock& clock, Changed onChanged, QWidget* parent = nullptr);
    ~QuestionsHubBody() override;

    void setItems(const Json& items);
    void ask();

    // "Open" for a missing status; other values in their text form.
    static QString statusOf(const Json& question);

    AppTextField* field() const { return m_field; }
    TextLabel* emptyLabel() const { return m_empty; }
    QWidget* question(int position) const;
    int questionCount() const;

private:
    QWidget* makeQuestion(const Json& question);

    Json m_items;
    const Clock& m_clock;
    Changed m_onChanged;
    AppTextField* m_field;
    TextLabel* m_empty;
    std::unique_ptr<KeyedRowList<Json>> m_rows;
};

} // namespace rurevuru
