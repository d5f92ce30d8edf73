#pragma once

#include "data/json/json_util.h"

#include <QWidget>

#include <functional>

namespace rurevuru {

class AdminTable;
class CampaignEmptyBody;

// The places of the campaign as a table, each with "View", "Edit" (both open the "Edit
// place" dialog) and "Delete".
class PlacesHubBody : public QWidget
{
    Q_OBJECT

public:
    using Changed = std::function<void(Json)>;

    PlacesHubBody(const Json& items, Changed onChanged, QWidget* parent = nullptr);

    void setItems(const Json& items);
    // Opens the dialog for the place at the position; a save with a name hands back the list.
    void edit(int position);

    // The table's Type and Summary texts ("—" when blank).
    static QString typeCell(const Json& place);
    static QString summaryCell(const Json& place);
    // The map a save of the dialog stores, or nothing for an empty name.
    static std::optional<Json> savedPlace(const QString& name, const QString& type, const QString& summary,
                                          const QString& notes);

    CampaignEmptyBody* emptyBody() const { return m_empty; }
    AdminTable* table() const { return m_table; }

private:
    Json m_items;
    Changed m_onChanged;
    CampaignEmptyBody* m_empty;
    AdminTable* m_table;
};

} // namespace rurevuru
