#pragma once

#include "data/sync/pull_fingerprint.h"

#include "data/store/sqlite_statement.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

struct sqlite3;

namespace rurevuru::pull {

// What the last apply of a pull left each list of the account as, kept in the store file
// (the pull_memory table) so that it outlives a restart: the fingerprint of the server's
// list it wrote, and each row's for the lists fingerprinted row by row. A list is kept only
// when nothing of its kind waited here or was taken by a push, so that its tables then held
// what the server sent and nothing of this device's own. The store's triggers forget a list
// in the same statement as any write to its tables, so a list still kept is one whose
// tables hold what that apply left: applying the same list again would write nothing (a
// time the server left blank keeps the one its first apply gave it), and it is passed over.
// What was kept for another account, schema or (for combat times) local zone is ignored,
// and so are row fingerprints that do not read back whole.
struct PullMemory
{
public:
    // Reads what is kept, inside the apply's transaction. Decoded rows stay cached across
    // applies while the file's copy of them does not change.
    void load(sqlite3* db, const QString& account, const QByteArray& zone);
    // The fingerprint of the list the last apply wrote; none when nothing holds.
    const Fingerprint* pulled(PulledList list);
    // The fingerprints of the list's rows the last apply wrote; none when nothing holds or
    // they are damaged.
    const RowFingerprints* rows(PulledList list);
    // Notes that the list was just applied and its tables hold what it wrote.
    void keep(PulledList list, const Fingerprint& pulled, const RowFingerprints* rows);
    // Notes that the list's tables hold something of this device's own.
    void forget(PulledList list);

    // The seats (seatKey) that the last apply stored as the server's, for this account; none
    // when nothing is kept for it or the copy is damaged. Seats added here sit beside them in
    // the same table, so this is kept apart from the lists and outlives writes to that table.
    std::optional<QSet<QString>> serverSeats();
    void keepServerSeats(const QSet<QString>& seats);

private:
    struct Kept
    {
        Fingerprint pulled;
        bool hasRows = false;
        std::int64_t rowsCheck = 0;
    };
    struct Decoded
    {
        std::int64_t check = 0;
        RowFingerprints rows;
    };

    // Reads the table again; what a write since forgot is gone.
    void read();
    void refresh();

    sqlite3* m_db = nullptr;
    // The connection's count of changes when the table was last read.
    std::int64_t m_readAt = -1;
    QString m_account;
    QByteArray m_zone;
    std::array<std::optional<Kept>, pulledListCount> m_lists;
    std::array<std::optional<Decoded>, pulledListCount> m_decoded;
};

// One seat as pulls compare seats: its campaign, character (none when NULL), display name and
// role, as the compact JSON text of those four values.
QString seatKey(const SqlValue& campaign, const SqlValue& character, const SqlValue& displayName,
                const SqlValue& role);

// The byte form row fingerprints are kept in, and its reading back; none when the bytes
// are not one whole such form.
QByteArray encodeRows(const RowFingerprints& rows);
std::optional<RowFingerprints> decodeRows(const QByteArray& bytes);
// A check of kept bytes: a copy that does not match was damaged.
std::int64_t checkOf(const QByteArray& bytes);

} // namespace rurevuru::pull
