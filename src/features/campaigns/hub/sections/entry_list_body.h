#pragma once

#include "data/json/json_fwd.h"
#include "widgets/keyed_row_list.h"

#include <QWidget>

#include <functional>
#include <memory>

class QBoxLayout;

namespace rurevuru {

class EmptyBody;

// A hub list of boxes: a title, an optional date badge, an optional muted second line, and
// "Remove", which hands back the list without that position. Rows whose item did not
// change are kept as they are.
class EntryListBody : public QWidget
{
    Q_OBJECT

public:
    struct Keys
    {
        QString title;
        QString subtitle; // empty: no second line
        QString date;     // empty: no badge
    };
    using Changed = std::function<void(Json)>;

    EntryListBody(const Json& items, const QString& emptyText, Keys keys, Changed onChanged,
                  QWidget* parent = nullptr);
    ~EntryListBody() override;

    void setItems(const Json& items);

    // "Untitled" only for a missing or null title; other values in their text form.
    static QString titleOf(const Json& item, const QString& key);
    // The second line (untrimmed), or empty when it is blank after trimming.
    static QString subtitleOf(const Json& item, const QString& key);

    EmptyBody* emptyBody() const { return m_empty; }
    QWidget* row(int position) const;
    int rowCount() const;

private:
    QWidget* makeRow(const Json& item, int position);

    Keys m_keys;
    Changed m_onChanged;
    EmptyBody* m_empty;
    QBoxLayout* m_rowsLayout;
    std::unique_ptr<KeyedRowList<Json>> m_rows;
};

} // namespace rurevuru
