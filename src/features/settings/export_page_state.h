#pragma once

#include "data/store/models.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace rurevuru {

// The three kinds of JSON backup, in the order of their tabs.
enum class ExportKind { character, campaign, npc };

// "Characters", "Campaigns", "NPCs".
QString exportKindTabLabel(ExportKind kind);
// "characters", "campaigns", "NPCs": the word the page's texts use for the kind.
QString exportKindNoun(ExportKind kind);
// "Select at least one character." and its kin.
QString exportKindNothingChosen(ExportKind kind);

// What the user chose on the export page: lives while the page shows, never stored.
class ExportPageState
{
public:
    ExportKind kind = ExportKind::character;
    QSet<QString> itemSelection;
    bool allItemsSelected = false;
    bool sheetAppFormat = false;
    QSet<QString> campaignSelection;
    bool allCampaignsSelected = true;
    bool campaignsSeeded = false;

    // Empties the selection and clears both of its checks; false (and nothing changed)
    // for the kind already shown.
    bool setKind(ExportKind next);
    void toggleItemSelectAll(const QStringList& listed, bool value);
    void toggleCampaignSelectAll(const QStringList& campaigns, bool value);
    // One row ticked or unticked; `shown` is how many rows its checklist shows now.
    void tickItem(const QString& uuid, bool ticked, int shown);
    void tickCampaign(const QString& uuid, bool ticked, int shown);
    // A select-all box is ticked only while every row shown is.
    bool itemSelectAllShown(int shown) const { return allItemsSelected && itemSelection.size() == shown; }
    bool campaignSelectAllShown(int shown) const
    {
        return allCampaignsSelected && campaignSelection.size() == shown;
    }
    // Ticks these campaigns for the notes archive, once per page.
    void seedCampaigns(const QStringList& campaigns);

    // The records, in list order, that an export takes: all, or those ticked in `chosen`.
    template <typename Record>
    static std::vector<Record> chosen(const std::vector<Record>& listed, const QSet<QString>& chosen,
                                      bool all)
    {
        if (all)
            return listed;
        std::vector<Record> kept;
        for (const Record& record : listed) {
            if (chosen.contains(record.uuid))
                kept.push_back(record);
        }
        return kept;
    }

    // The second line of a checklist row.
    static QString characterMeta(const Character& character);
    static QString campaignMeta(const Campaign& campaign, const std::vector<CampaignMember>& members);
    static QString campaignMeta(int members, int linkedCharacters);
    static QString npcMeta(const Npc& npc);
    // A row's title: the name, or "Untitled" for an empty one.
    static QString title(const QString& name);
};

} // namespace rurevuru
