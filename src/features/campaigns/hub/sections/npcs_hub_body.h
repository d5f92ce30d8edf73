#pragma once

#include "data/store/models.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

namespace rurevuru {

class AdminTable;
class CampaignEmptyBody;
class TextLabel;

// The lite NPCs of the campaign and the count of full NPC sheets, read-only.
class NpcsHubBody : public QWidget
{
    Q_OBJECT

public:
    using Navigate = std::function<void(const QString&)>;

    NpcsHubBody(const std::vector<Npc>& npcs, int fullSheetCount, Navigate navigate,
                QWidget* parent = nullptr);

    void setNpcs(const std::vector<Npc>& npcs, int fullSheetCount);

    // "AC / HP" of the record's data; "10 / 0" when the data is not a JSON object.
    static QString acHp(const Npc& npc);
    // "N full sheet(s) — manage on NPCs."
    static QString fullSheetLine(int count);

    CampaignEmptyBody* emptyBody() const { return m_empty; }
    AdminTable* table() const { return m_table; }
    TextLabel* fullSheetLabel() const { return m_fullSheets; }

private:
    Navigate m_navigate;
    QStringList m_shown;
    CampaignEmptyBody* m_empty;
    QWidget* m_content;
    AdminTable* m_table;
    QWidget* m_gap;
    TextLabel* m_fullSheets;
};

} // namespace rurevuru
