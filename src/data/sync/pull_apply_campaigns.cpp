// The campaign step of the account pull: hub documents (their encounters are written apart,
// pull_apply_encounters.cpp).
#include "data/sync/pull_apply.h"
#include "data/sync/pull_values.h"

namespace rurevuru::pull {

using json::member;

// --- Campaigns and their hub documents ---

void PullApply::campaigns(const Json& list)
{
    readCampaignDocuments();
    mergeWithQueued(
        list, m_queuedCampaigns, m_local.campaigns,
        [this](const Json& row, const QString& uuid) { writeCampaign(row, uuid); },
        [this](const RowMap& local, const Json* row, const QString& uuid) {
            const QString localDocument = orDefaultText(columnOf(local, "data_json"));
            // The user's own sections stay; only the ones still empty here are filled. A hub a
            // push took is the server's already, and a section emptied here stays empty.
            if (row && !m_queuedCampaigns.isTaken(uuid))
                writeLocalCampaign(local, uuid,
                                   storedHubText(mergeCampaignHub(localDocument, member(*row, "data_json"))));
            else
                writeLocalCampaign(local, uuid, storedHubText(asJsonObject(localDocument)));
        });
    m_campaigns.deleteUnlisted();
}

void PullApply::writeCampaign(const Json& row, const QString& uuid)
{
    const QString name = text(member(row, "name"), QStringLiteral("Campaign"));
    const QString notes = text(member(row, "notes"), QString());
    const QString createdAt = timestamp(member(row, "created_at"), m_utcNow);
    const QString updatedAt = timestamp(member(row, "updated_at"), m_utcNow);
    // The hub is compared whole, whatever its version: the server rewrites a hub it stores
    // (a map's picture becomes an attachment) without giving it a new one.
    const QString localDocument = m_local.campaignDocuments.value(uuid, QStringLiteral("{}"));
    m_campaigns.write(
        uuid, name, notes,
        storedHubText(preserveCampaignFlags(localDocument, hubObject(member(row, "data_json")))), createdAt,
        updatedAt);
}

void PullApply::writeLocalCampaign(const RowMap& row, const QString& uuid, const QString& dataJson)
{
    const SqlValue& name = columnOf(row, "name");
    const SqlValue& notes = columnOf(row, "notes");
    m_campaigns.write(uuid, name.isNull() ? SqlValue("Campaign") : name,
                      notes.isNull() ? SqlValue("") : notes, dataJson, columnOf(row, "created_at"),
                      columnOf(row, "updated_at"));
}

QString PullApply::orDefaultText(const SqlValue& value)
{
    return value.isNull() ? QStringLiteral("{}") : value.textForm();
}

} // namespace rurevuru::pull
