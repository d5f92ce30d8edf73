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

// The shared notes feed of the table, newest first: anyone posts, anyone deletes.
class CampaignNotesHubBody : public QWidget
{
    Q_OBJECT

public:
    using Changed = std::function<void(Json)>;

    CampaignNotesHubBody(const Json& items, const QString& author, const Clock& clock, Changed onChanged,
                         QWidget* parent = nullptr);
    ~CampaignNotesHubBody() override;

    void setItems(const Json& items);
    void setAuthor(const QString& author) { m_author = author; }
    void post();

    // "Player" for a missing author.
    static QString authorOf(const Json& note);
    // The note's time in local time ("MMM d, yyyy h:mm AP"), or its text through dash.
    static QString timeOf(const Json& note);

    AppTextField* field() const { return m_field; }
    TextLabel* emptyLabel() const { return m_empty; }
    QWidget* note(int position) const;
    int noteCount() const;

private:
    QWidget* makeNote(const Json& note, int position);

    Json m_items;
    QString m_author;
    const Clock& m_clock;
    Changed m_onChanged;
    AppTextField* m_field;
    TextLabel* m_empty;
    std::unique_ptr<KeyedRowList<Json>> m_rows;
};

} // namespace rurevuru
