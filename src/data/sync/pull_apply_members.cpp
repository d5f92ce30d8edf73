// The seats step of the account pull. The server's list holds the seats it knows; a seat added
// on this device (the hub, a one-shot's party, an import) is never sent, so the store holds
// both, and the seats the last apply stored as the server's are remembered to tell them apart.
#include "data/sync/pull_apply.h"
#include "data/sync/pull_values.h"

#include <algorithm>

namespace rurevuru::pull {

using json::member;

namespace {

struct StoredSeat
{
    std::int64_t id = 0;
    QString campaign; // trimmed
};

// What the store holds of one seat, and what is to become of it.
struct SeatGroup
{
    std::vector<StoredSeat> rows;      // in row order
    std::optional<std::size_t> pulled; // where the server's list has it
};

} // namespace

const QSet<QString>& PullApply::campaignsGone()
{
    if (m_campaignsGone)
        return *m_campaignsGone;
    m_campaignsGone.emplace();
    // The campaigns step read every stored campaign before it wrote; nothing read, nothing gone.
    if (m_local.campaignDocuments.isEmpty())
        return *m_campaignsGone;
    QSet<QString> stored;
    Statement statement(m_db, "SELECT uuid FROM campaigns");
    while (statement.step())
        stored.insert(statement.column(0).textForm().trimmed());
    for (auto it = m_local.campaignDocuments.cbegin(); it != m_local.campaignDocuments.cend(); ++it)
        if (!stored.contains(it.key()))
            m_campaignsGone->insert(it.key());
    return *m_campaignsGone;
}

// Each seat the server lists is stored once; a seat stored here already (added here, or an
// identical one) stands for it. A seat stored as the server's that it no longer lists goes.
// Seats added here stay, but those of a campaign this apply deleted. Without a memory of the
// server's seats (a file from before it was kept) every stored seat counts as added here.
void PullApply::members(const Json& list)
{
    QHash<QString, SeatGroup> seats;
    std::vector<QString> order; // the server's seats in its order, then the stored ones
    std::vector<RowValues> pulled;
    for (const Json* row : mapList(list)) {
        const QString campaign = identifier(member(*row, "campaign_uuid"));
        if (campaign.isEmpty() || m_queuedCampaigns.isDeleted(campaign))
            continue;
        RowValues values{campaign, optionalIdentifier(member(*row, "character_uuid")),
                         text(member(*row, "display_name"), QStringLiteral("Player")),
                         text(member(*row, "role"), QStringLiteral("player"))};
        const QString key = seatKey(values[0], values[1], values[2], values[3]);
        if (seats.contains(key))
            continue;
        seats[key].pulled = pulled.size();
        pulled.push_back(std::move(values));
        order.push_back(key);
    }
    {
        Statement stored(m_db, "SELECT id, campaign_uuid, character_uuid, display_name, role "
                               "FROM campaign_members ORDER BY id");
        while (stored.step()) {
            const QString key =
                seatKey(stored.column(1), stored.column(2), stored.column(3), stored.column(4));
            SeatGroup& group = seats[key];
            if (group.rows.empty() && !group.pulled)
                order.push_back(key);
            group.rows.push_back({stored.column(0).toInt(), stored.column(1).textForm().trimmed()});
        }
    }

    const std::optional<QSet<QString>> known = m_memory ? m_memory->serverSeats() : std::nullopt;
    const QSet<QString>& gone = campaignsGone();
    QSet<QString> server;
    std::vector<std::int64_t> remove;
    std::vector<std::size_t> add;
    for (const QString& key : order) {
        const SeatGroup& group = seats[key];
        const bool serverRow = known && known->contains(key) && !group.rows.empty();
        std::size_t local = group.rows.size() - (serverRow ? 1 : 0);
        if (local > 0 && gone.contains(group.rows.front().campaign))
            local = 0;
        const bool serverKeeps = group.pulled.has_value() && local == 0;
        const std::size_t keep = local + (serverKeeps ? 1 : 0);
        if (serverKeeps)
            server.insert(key);
        // The rows past those kept go, the latest first: they are all alike.
        for (std::size_t i = keep; i < group.rows.size(); ++i)
            remove.push_back(group.rows[i].id);
        if (keep > group.rows.size())
            add.push_back(*group.pulled);
    }

    std::sort(remove.begin(), remove.end());
    deleteRows(m_db, "campaign_members", remove);
    if (!add.empty()) {
        Statement insert(m_db,
                         "INSERT INTO campaign_members (campaign_uuid, character_uuid, display_name, role) "
                         "VALUES (?, ?, ?, ?)");
        for (const std::size_t at : add) {
            const RowValues& values = pulled[at];
            insert.reset();
            insert.bindAll(values[0], values[1], values[2], values[3]);
            insert.run();
        }
    }
    if (!known || *known != server)
        m_serverSeats = std::move(server);
}

} // namespace rurevuru::pull
