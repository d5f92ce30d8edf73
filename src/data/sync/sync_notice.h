#pragma once

#include "data/store/sqlite_statement.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace rurevuru {

// What the user is told of one flush, in one message.
struct SyncNotice
{
    QString text;
    // Rows the server refused and that are set aside for it: sending them again takes them
    // back into the pushes.
    std::vector<RowMap> refusedRows;
    // The message offers to send again: the server refused something in the flush.
    bool offersSendAgain = false;
};

namespace sync_notice {

// Records named in a sentence: “A”, “A and B”, “A, B, C and 2 more”.
QString namedList(const QStringList& records);
// The first thing told in full, and what else the flush kept on this device by its records.
QString oneMessage(const QString& first, const QStringList& others);

} // namespace sync_notice
} // namespace rurevuru
