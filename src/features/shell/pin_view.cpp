/*
 * Turns a stored pin and the loaded lists into the texts, kind and route a pin row shows. pinView
 * normalizes the type and picks a builder, which looks the entity up by uuid and still returns a
 * usable view when it is not found. isPinActive tests the current path against the same routes, so
 * a prefix changed in a builder has to change there too. droppedPins stands apart and works out
 * the order after a drag.
 */
#include "features/shell/pin_view.h"

#include "data/json/json_util.h"
#include "data/sheet/sheet_glance.h"
#include "data/store/pin_type.h"
#include "router/location.h"

#include <QDateTime>

#include <algorithm>
#include <exception>

namespace rurevuru {

namespace {

const QString kDot = QStringLiteral(" \u00B7 ");

// Gives the first match or null. The pointer leads into the caller's list and is valid only as
// long as that list is.
template <typename T, typename Uuid>
const T* findBy(std::span<const T> list, const QString& uuid, Uuid uuidOf)
{
    auto it = std::find_if(list.begin(), list.end(), [&](const T& item) { return uuidOf(item) == uuid; });
    return it == list.end() ? nullptr : &*it;
}

const Campaign* campaignOf(std::span<const Campaign> campaigns, const std::optional<QString>& uuid)
{
    if (!uuid)
        return nullptr;
    return findBy(campaigns, *uuid, [](const Campaign& c) { return c.uuid; });
}

QString route(const char* prefix, const QString& id)
{
    return QString::fromLatin1(prefix) + pathSegment(id);
}

QStringList sheetParts(const Character& sheet)
{
    QStringList parts;
    if (sheet.isNpc)
        parts << QStringLiteral("NPC");
    // Parts added before an exception stay, so an NPC with an unreadable sheet still reads "NPC".
    // A readable one with the classes Fighter and Wizard at level 5 gives "NPC", "Fighter /
    // Wizard" and "Lv 5".
    try {
        const SheetGlance data = SheetGlance::read(sheet.sheetJson);
        QStringList classes;
        for (const ClassLevel& entry : data.classLevels())
            classes << entry.name;
        const QString classText = classes.join(QStringLiteral(" / "));
        if (!classText.isEmpty())
            parts << classText;
        parts << QStringLiteral("Lv ") + QString::number(data.level());
    } catch (const std::exception&) {
        // An unreadable sheet is shown by its name; the rail itself must still build.
    }
    return parts;
}

PinView characterView(const EntityPin& pin, const PinLists& lists)
{
    const auto uuidOf = [](const Character& c) { return c.uuid; };
    const Character* sheet = findBy(lists.characters, pin.entityId, uuidOf);
    // NPCs with a full sheet are in a list of their own but share the "/characters/" route; the
    // kind below follows isNpc, not the list the sheet was found in.
    if (!sheet)
        sheet = findBy(lists.sheetNpcs, pin.entityId, uuidOf);
    if (!sheet)
        return {QStringLiteral("Character"), QStringLiteral("Missing sheet"), QStringLiteral("character"),
                route("/characters/", pin.entityId), std::nullopt};
    return {sheet->name, sheetParts(*sheet).join(kDot),
            sheet->isNpc ? QStringLiteral("npc") : QStringLiteral("character"),
            route("/characters/", sheet->uuid), std::nullopt};
}

QString roleLabel(const std::vector<const CampaignMember*>& members)
{
    QString role;
    // An owner wins wherever it stands in the list; without one the first member's role is used.
    // No members, or an empty role, reads as "Owner".
    auto owner = std::find_if(members.begin(), members.end(), [](const CampaignMember* m) {
        return m->role.compare(QLatin1String("owner"), Qt::CaseInsensitive) == 0;
    });
    if (owner != members.end())
        role = (*owner)->role;
    else if (!members.empty())
        role = members.front()->role;
    else
        return QStringLiteral("Owner");
    if (role.isEmpty())
        return QStringLiteral("Owner");
    // Only the first letter changes: "co-owner" becomes "Co-owner".
    return role.left(1).toUpper() + role.mid(1);
}

PinView campaignView(const EntityPin& pin, const PinLists& lists)
{
    const Campaign* campaign = campaignOf(lists.campaigns, pin.entityId);
    std::vector<const CampaignMember*> members;
    for (const CampaignMember& member : lists.members)
        if (member.campaignUuid == pin.entityId)
            members.push_back(&member);
    QStringList parts = {QStringLiteral("Campaign"), roleLabel(members)};
    // With no members the count is left out and the summary is "Campaign · Owner"; an owner and
    // two others give "Campaign · Owner · 3 members".
    if (const int n = int(members.size()); n >= 1)
        parts << QString::number(n) + (n == 1 ? QStringLiteral(" member") : QStringLiteral(" members"));
    return {campaign ? campaign->name : QStringLiteral("Campaign"), parts.join(kDot),
            QStringLiteral("campaign"), route("/campaigns/", pin.entityId), std::nullopt};
}

// The second key is read only when the first value is null. An empty string under the first key
// stays empty, and npcView then leaves that part out.
QString documentText(const Json& document, const char* key, const char* fallbackKey)
{
    const Json* value = &json::member(document, key);
    if (value->is_null())
        value = &json::member(document, fallbackKey);
    return value->is_null() ? QString() : json::textOf(*value).trimmed();
}

PinView npcView(const EntityPin& pin, const PinLists& lists)
{
    const Npc* npc = findBy(lists.npcs, pin.entityId, [](const Npc& n) { return n.uuid; });
    QStringList parts = {QStringLiteral("Lite NPC")};
    // A missing NPC is read as an empty object, and text that does not parse or is no object adds
    // nothing, so the summary is at least "Lite NPC".
    const std::optional<Json> document = json::tryParse(npc ? npc->dataJson : QStringLiteral("{}"));
    if (document && document->is_object()) {
        for (const QString& text :
             {documentText(*document, "npc_type", "type"), documentText(*document, "class_name", "class")})
            if (!text.isEmpty())
                parts << text;
    }
    return {npc ? npc->name : QStringLiteral("NPC"), parts.join(kDot), QStringLiteral("npc"),
            route("/npcs/", pin.entityId), std::nullopt};
}

PinView encounterView(const EntityPin& pin, const PinLists& lists)
{
    const Encounter* encounter =
        findBy(lists.encounters, pin.entityId, [](const Encounter& e) { return e.uuid; });
    // An active encounter in round 3 of a campaign called Ashes reads "Live combat · Ashes · R3";
    // one that was not found reads just "Combat".
    QStringList parts = {encounter && encounter->isActive ? QStringLiteral("Live combat")
                                                          : QStringLiteral("Combat")};
    if (encounter) {
        if (const Campaign* campaign = campaignOf(lists.campaigns, encounter->campaignUuid);
            campaign && !campaign->name.isEmpty())
            parts << campaign->name;
        parts << QStringLiteral("R") + QString::number(encounter->round);
    }
    // The route names no encounter, so the last field carries the id; the other builders leave it
    // empty.
    return {encounter ? encounter->name : QStringLiteral("Encounter"), parts.join(kDot),
            QStringLiteral("combat"), QStringLiteral("/combat"), pin.entityId};
}

PinView sessionView(const EntityPin& pin, const PinLists& lists)
{
    const CalendarSession* session =
        findBy(lists.sessions, pin.entityId, [](const CalendarSession& s) { return s.uuid; });
    QStringList parts = {QStringLiteral("Session")};
    const Campaign* campaign = session ? campaignOf(lists.campaigns, session->campaignUuid) : nullptr;
    // "Personal" is for a session without a campaign, or one not found. A session whose campaign
    // is not in the list, or has no name, gets neither part.
    if (campaign && !campaign->name.isEmpty())
        parts << campaign->name;
    else if (!session || !session->campaignUuid)
        parts << QStringLiteral("Personal");
    if (session) {
        // Converted to local time before the date is taken: a session at 23:30 UTC on 4 March
        // reads 3/5 two hours further east.
        const QDate day = session->startsAt.toDateTime().toLocalTime().date();
        parts << QString::number(day.month()) + QLatin1Char('/') + QString::number(day.day());
    }
    return {session ? session->title : QStringLiteral("Session"), parts.join(kDot), QStringLiteral("session"),
            route("/calendar/sessions/", pin.entityId), std::nullopt};
}

// The slash stops one id from matching a longer one: "/npcs/a1/edit" is under "/npcs/a1",
// "/npcs/a12" is not.
bool underPrefix(const QString& path, const QString& prefix)
{
    return path == prefix || path.startsWith(prefix + QLatin1Char('/'));
}

} // namespace

PinView pinView(const EntityPin& pin, const PinLists& lists)
{
    const QString type = normalizePinType(pin.entityType);
    if (type == QLatin1String("character"))
        return characterView(pin, lists);
    if (type == QLatin1String("campaign"))
        return campaignView(pin, lists);
    if (type == QLatin1String("npc"))
        return npcView(pin, lists);
    if (type == QLatin1String("encounter"))
        return encounterView(pin, lists);
    if (type == QLatin1String("session"))
        return sessionView(pin, lists);
    // An unknown type is shown by its raw name and leads to "/"; isPinActive does not mark such a
    // pin.
    return {pin.entityType, pin.entityType, pin.entityType, QStringLiteral("/"), std::nullopt};
}

bool isPinActive(const EntityPin& pin, const QString& path)
{
    const QString type = normalizePinType(pin.entityType);
    // Passed through pathSegment as in route, so that the path compared has the same form as the
    // one built.
    const QString id = pathSegment(pin.entityId);
    if (type == QLatin1String("character"))
        return underPrefix(path, QStringLiteral("/characters/") + id);
    if (type == QLatin1String("campaign"))
        return underPrefix(path, QStringLiteral("/campaigns/") + id);
    if (type == QLatin1String("npc"))
        return underPrefix(path, QStringLiteral("/npcs/") + id);
    // The path holds no encounter id, so all encounter pins are active together on the combat
    // pages.
    if (type == QLatin1String("encounter"))
        return path.startsWith(QLatin1String("/combat"));
    if (type == QLatin1String("session"))
        return path.startsWith(QStringLiteral("/calendar/sessions/") + id);
    return false;
}

std::vector<EntityPin> droppedPins(std::vector<EntityPin> pins, int from, int to)
{
    // Also covers an empty list, where no index is in range.
    if (from < 0 || from >= int(pins.size()))
        return pins;
    EntityPin moved = pins[std::size_t(from)];
    pins.erase(pins.begin() + from);
    // The target is a gap counted before the removal, so moving down shifts it by one. From 0 to 3
    // in A B C D inserts at 2 and gives B C A D; from 3 to 1 gives A D B C. A target past the end
    // is clamped to the last place.
    const int at = std::clamp(from < to ? to - 1 : to, 0, int(pins.size()));
    pins.insert(pins.begin() + at, moved);
    return pins;
}

} // namespace rurevuru
