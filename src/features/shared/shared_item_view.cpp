/*
 * Turns a shared item into the strings its list row and page header show, and decides which filter
 * keeps it. The functions hold no state: those needing more than the item's own fields parse its
 * metaJson afresh on every call, so a caller that paints often should keep the result. The kind
 * picks the label, the route and which details are read.
 */
#include "features/shared/shared_item_view.h"

#include "data/json/json_util.h"
#include "data/store/models.h"
#include "router/location.h"

#include <QDateTime>
#include <QStringList>

namespace rurevuru {

namespace {

// A value's text, trimmed; null reads as nothing rather than "null".
QString trimmedText(const Json& value)
{
    return value.is_null() ? QString() : json::textOf(value).trimmed();
}

// The prefix is added only to text that is left after trimming, so a blank owner name does not
// leave a bare "from " among the parts.
void addIfSet(QStringList& parts, const QString& prefix, const Json& value)
{
    const QString text = trimmedText(value);
    if (!text.isEmpty())
        parts.append(prefix + text);
}

} // namespace

bool SharedItemView::keeps(Filter filter, const SharedItem& item)
{
    switch (filter) {
    case Filter::in:
        return item.isIncoming();
    case Filter::out:
        return item.isOutgoing();
    case Filter::all:
        break;
    }
    // Reached for Filter::all, which keeps items that are neither incoming nor outgoing too.
    return true;
}

QString SharedItemView::title(Filter filter)
{
    switch (filter) {
    case Filter::in:
        return QStringLiteral("Shared with me");
    case Filter::out:
        return QStringLiteral("Shared by me");
    case Filter::all:
        break;
    }
    return QStringLiteral("Shared");
}

QString SharedItemView::description(Filter filter, int count)
{
    // A positive count reads the same under every filter, "1 item." or "3 items."; the filter
    // matters only for the text of an empty list.
    if (count > 0)
        return QString::number(count) + QStringLiteral(" item") +
               (count == 1 ? QString() : QStringLiteral("s")) + QLatin1Char('.');
    switch (filter) {
    case Filter::in:
        return QStringLiteral("Nothing is shared with you right now.");
    case Filter::out:
        return QStringLiteral("You have not shared any sheets or campaign tables yet.");
    case Filter::all:
        break;
    }
    return QStringLiteral("Sheets and campaigns you share with other players.");
}

QString SharedItemView::typeLabel(const SharedItem& item)
{
    if (item.kind == QLatin1String("sheet_in"))
        return QStringLiteral("Sheet \u00B7 with me");
    if (item.kind == QLatin1String("sheet_out"))
        return QStringLiteral("Sheet \u00B7 by me");
    if (item.kind == QLatin1String("campaign_joined"))
        return QStringLiteral("Campaign \u00B7 joined");
    return QStringLiteral("Campaign \u00B7 owned");
}

QString SharedItemView::details(const SharedItem& item)
{
    // Kept in a named local because the references taken from it below point into it.
    const Json meta = json::readObject(item.metaJson);
    QStringList parts;
    if (item.isSheet()) {
        addIfSet(parts, QString(), json::member(meta, "class_name"));
        // Tested for null rather than for zero, so a level of 0 still shows as "Lv 0".
        const Json& level = json::member(meta, "level");
        if (!level.is_null())
            parts.append(QStringLiteral("Lv ") + json::textOf(level));
        // A sheet that is not incoming counts as outgoing and names its recipient instead of its
        // owner.
        if (item.isIncoming())
            addIfSet(parts, QStringLiteral("from "), json::member(meta, "owner_username"));
        else
            addIfSet(parts, QStringLiteral("to "), json::member(meta, "shared_with_username"));
        addIfSet(parts, QString(), json::member(meta, "permission"));
    } else {
        addIfSet(parts, QStringLiteral("GM "), json::member(meta, "owner_username"));
        const Json& members = json::member(meta, "member_count");
        if (!members.is_null())
            parts.append(json::textOf(members) + QStringLiteral(" members"));
        addIfSet(parts, QString(), json::member(meta, "member_names"));
        addIfSet(parts, QString(), json::member(meta, "role"));
    }
    // The order of the appends is the order shown: class "Wizard", level 5 and permission "view"
    // on a sheet with no user name give "Wizard · Lv 5 · view".
    return parts.isEmpty() ? QStringLiteral("\u2014") : parts.join(QStringLiteral(" \u00B7 "));
}

QString SharedItemView::updatedText(const SharedItem& item)
{
    // Converted to local time before the date is taken, as the day can differ: 23:30 UTC falls on
    // the next day at UTC+2.
    return item.updatedAt.toLocal().toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

// The list delegate takes an empty route as the sign to leave out the Open button and the name's
// link, so a new kind that opens somewhere needs its own branch here.
QString SharedItemView::route(const SharedItem& item)
{
    if (item.isSheet())
        return QStringLiteral("/characters/") + pathSegment(item.uuid);
    if (item.isCampaign())
        return QStringLiteral("/campaigns/") + pathSegment(item.uuid);
    return QString();
}

QString SharedItemView::recipientUuid(const SharedItem& item)
{
    // The parsed object is a temporary that lives to the end of this statement; the result is a
    // string of its own.
    return trimmedText(json::member(json::readObject(item.metaJson), "shared_with_uuid"));
}

QString SharedItemView::unshareQuestion(const SharedItem& item)
{
    const Json meta = json::readObject(item.metaJson);
    const Json& name = json::member(meta, "shared_with_username");
    // A null user name falls back to "this player", so the question still reads as a sentence.
    const QString who = name.is_null() ? QStringLiteral("this player") : json::textOf(name);
    return QStringLiteral("Remove ") + who + QStringLiteral("\u2019s access to ") + item.name +
           QLatin1Char('?');
}

} // namespace rurevuru
