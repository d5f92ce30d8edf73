/*
 * Works out one snapshot of the combat page from the stored lists and formats two short texts. The
 * derivation runs in steps that lean on each other: the shown encounter is settled first, the
 * campaign follows from it, the other encounters follow from both, and the pin is looked up last.
 * It keeps nothing between calls, so a changed list or selection needs a new derivation.
 */
#include "features/combat/combat_derived.h"

#include "data/store/pin_type.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>

namespace rurevuru {
namespace {

// An encounter's campaign, when it names one.
std::optional<QString> campaignOf(const Encounter& encounter)
{
    // A blank id counts as no campaign. Trimming serves this test alone; the id is returned as
    // stored.
    if (encounter.campaignUuid && !encounter.campaignUuid->trimmed().isEmpty())
        return encounter.campaignUuid;
    return std::nullopt;
}

} // namespace

QString CombatDerived::campaignName() const
{
    if (!scopeCampaign || scopeCampaign->name.trimmed().isEmpty())
        return QStringLiteral("your campaign");
    return scopeCampaign->name;
}

CombatDerived CombatDerived::derive(const std::vector<Encounter>& encounters,
                                    const std::vector<Campaign>& campaigns,
                                    const std::vector<EntityPin>& pins,
                                    const std::optional<QString>& selectedUuid,
                                    const std::optional<QString>& askedCampaign)
{
    CombatDerived d;
    // Points into `campaigns`, and stays null when the id asked for names none of them.
    const Campaign* asked = nullptr;
    if (askedCampaign) {
        const auto found = std::find_if(campaigns.begin(), campaigns.end(), [&](const Campaign& campaign) {
            return campaign.uuid == *askedCampaign;
        });
        asked = found != campaigns.end() ? &*found : nullptr;
    }
    std::optional<Encounter> askedActive;
    // The `!askedActive` and `!d.shown` tests keep the first match, which in the caller's order is
    // the newest.
    for (const Encounter& encounter : encounters) {
        if (encounter.isActive) {
            d.active.push_back(encounter);
            if (asked && !askedActive && campaignOf(encounter) == asked->uuid)
                askedActive = encounter;
        }
        if (selectedUuid && !d.shown && encounter.uuid == *selectedUuid)
            d.shown = encounter;
    }
    if (!d.shown && askedActive)
        d.shown = askedActive;
    if (!d.shown && !d.active.empty())
        d.shown = d.active.front();
    d.liveAvailable = !d.active.empty();

    const std::optional<QString> shownCampaign = d.shown ? campaignOf(*d.shown) : std::nullopt;
    if (shownCampaign) {
        for (const Campaign& campaign : campaigns) {
            if (campaign.uuid == *shownCampaign) {
                d.scopeCampaign = campaign;
                break;
            }
        }
    }
    // Reached with no campaign from the encounter on screen: one that names a campaign outranks
    // the campaign asked for.
    if (!d.scopeCampaign && !shownCampaign && asked)
        d.scopeCampaign = *asked;
    if (!d.scopeCampaign && !campaigns.empty())
        d.scopeCampaign = campaigns.front();
    if (shownCampaign)
        d.scopeId = shownCampaign;
    else if (d.scopeCampaign)
        d.scopeId = d.scopeCampaign->uuid;

    for (const Encounter& encounter : encounters) {
        if (encounter.isActive || (d.shown && encounter.uuid == d.shown->uuid))
            continue;
        // With scope "c1", an ended encounter of "c2" or of no campaign is left out; with no
        // scope, the campaign is not checked.
        if (d.scopeId && encounter.campaignUuid != d.scopeId)
            continue;
        d.others.push_back(encounter);
    }

    if (d.shown) {
        // Id and normalized type must both match.
        for (const EntityPin& pin : pins) {
            if (pin.entityId == d.shown->uuid &&
                normalizePinType(pin.entityType) == QLatin1String("encounter")) {
                d.pinned = true;
                break;
            }
        }
    }
    return d;
}

QString endedFmt(const Timestamp& moment)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(moment.toLocal().toDateTime(), QStringLiteral("MMM d"));
}

QString combatantCountText(std::int64_t count)
{
    // Zero takes the plural: "0 combatants".
    return QString::number(count) + QStringLiteral(" combatant") +
           (count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace rurevuru
