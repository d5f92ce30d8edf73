#pragma once

#include "data/json/json_fwd.h"
#include "widgets/keyed_row_list.h"

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace rurevuru {

class EmptyBody;

// The read-only lore list: title, "GM" for secret entries, and the body text.
class LoreBody : public QWidget
{
    Q_OBJECT

public:
    explicit LoreBody(const Json& items, QWidget* parent = nullptr);
    ~LoreBody() override;

    void setItems(const Json& items);

    // "Lore" for a missing or null title.
    static QString titleOf(const Json& item);
    // Only the boolean true is a secret.
    static bool isSecret(const Json& item);

    EmptyBody* emptyBody() const { return m_empty; }
    QWidget* row(int position) const;

private:
    QWidget* makeRow(const Json& item);

    EmptyBody* m_empty;
    std::unique_ptr<KeyedRowList<Json>> m_rows;
};

} // namespace rurevuru
