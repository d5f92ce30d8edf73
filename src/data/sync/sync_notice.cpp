/*
 * Words the message a flush leaves for the user, folding any number of record names into one
 * sentence.
 */
#include "data/sync/sync_notice.h"

namespace rurevuru::sync_notice {

QString namedList(const QStringList& records)
{
    // Five names A to E give “A, B, C and 2 more”: the count joins the list as its last item,
    // after “and”.
    constexpr qsizetype named = 3;
    QStringList shown = records.mid(0, named);
    if (records.size() > named)
        shown << QStringLiteral("%1 more").arg(records.size() - named);
    if (shown.isEmpty())
        return QString();
    const QString last = shown.takeLast();
    return shown.isEmpty() ? last : shown.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString oneMessage(const QString& first, const QStringList& others)
{
    if (others.isEmpty())
        return first;
    return first + QStringLiteral(" Also kept on this device only, not synced: ") + namedList(others) +
           QLatin1Char('.');
}

} // namespace rurevuru::sync_notice
