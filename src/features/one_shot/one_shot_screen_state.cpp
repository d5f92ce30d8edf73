/*
 * Turns the planner's form into the records of a one-shot. Applying a preset fills the text
 * fields, and the notes, hub document and event times are worked out from the fields when asked
 * for, so they follow the latest edits. The launch combines them, creating the campaign first
 * because the NPC, the event and the seats all refer to its identifier. Texts are trimmed where
 * they are written or tested, while the fields keep what was typed.
 */
#include "features/one_shot/one_shot_screen_state.h"

#include "data/documents/lite_npc.h"
#include "data/json/json_util.h"
#include "data/store/calendar_sessions.h"
#include "data/store/campaigns.h"
#include "data/store/npcs.h"
#include "features/one_shot/hook_presets.h"
#include "features/one_shot/level_bands.h"
#include "platform/timestamp.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace rurevuru {

// Fills the texts the field defaults leave empty from the first preset, so the preset list must
// hold at least one entry.
OneShotScreenState::OneShotScreenState(QDate today) : day(today.addDays(1))
{
    applyPreset(hookPresets().front().id);
}

const QStringList& OneShotScreenState::timeOptions()
{
    // Built on the first call and shared afterwards; the two-digit padding turns hour 7, minute 0
    // into "07:00", the form in which the default start and end are written.
    static const QStringList options = [] {
        QStringList list;
        for (int hour = 0; hour < 24; ++hour) {
            for (int minute : {0, 30})
                list.append(QStringLiteral("%1:%2")
                                .arg(hour, 2, 10, QLatin1Char('0'))
                                .arg(minute, 2, 10, QLatin1Char('0')));
        }
        return list;
    }();
    return options;
}

QString OneShotScreenState::dateFmt(QDate date)
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale.toString(date, QStringLiteral("ddd, MMM d, yyyy"));
}

QString OneShotScreenState::partyLabel(const QString& name, const QString& raceAndClasses)
{
    if (raceAndClasses.isEmpty())
        return name;
    return name + QStringLiteral(" - ") + raceAndClasses;
}

QTime OneShotScreenState::parseTime(const QString& slot)
{
    // Hour and minute fall back separately: "x:30" gives 19:30, "8" gives 08:00 and "25:70" is
    // clamped to 23:59. The result is thus a valid time whatever the slot holds.
    const QStringList parts = slot.split(QLatin1Char(':'));
    bool ok = false;
    int hour = parts.value(0).toInt(&ok);
    if (!ok)
        hour = 19;
    int minute = parts.size() > 1 ? parts[1].toInt(&ok) : 0;
    if (parts.size() < 2 || !ok)
        minute = 0;
    return QTime(std::clamp(hour, 0, 23), std::clamp(minute, 0, 59));
}

void OneShotScreenState::applyPreset(const QString& id)
{
    const std::vector<HookPreset>& presets = hookPresets();
    auto it = std::find_if(presets.begin(), presets.end(), [&](const HookPreset& p) { return p.id == id; });
    // An unknown id takes the last preset, so "custom" has to stay at the end of the list for such
    // an id to leave the texts alone.
    const HookPreset& preset = it == presets.end() ? presets.back() : *it;
    hookPreset = preset.id;
    // Returns after the id is stored but before the texts are copied, so switching to "custom"
    // keeps what the user has typed.
    if (preset.id == QStringLiteral("custom"))
        return;
    premise = preset.premise;
    questTitle = preset.questTitle;
    npcName = preset.npcName;
    npcRole = preset.npcRole;
}

QString OneShotScreenState::notes() const
{
    QStringList paragraphs;
    const QString text = premise.trimmed();
    if (!text.isEmpty())
        paragraphs.append(text);
    const QString length = hours.trimmed();
    if (!length.isEmpty())
        paragraphs.append(QStringLiteral("Expected length: ") + length + QStringLiteral(" hour") +
                          (length == QStringLiteral("1") ? QString() : QStringLiteral("s")) +
                          QLatin1Char('.'));
    // Starts as the raw id, which is what the notes show if no band in the list matches.
    QString band = levelBand;
    for (const LevelBand& entry : levelBands()) {
        if (entry.id == levelBand)
            band = entry.label;
    }
    paragraphs.append(QStringLiteral("Level band: ") + band + QLatin1Char('.'));
    return paragraphs.join(QStringLiteral("\n\n"));
}

Json OneShotScreenState::hubDocument() const
{
    Json quests = Json::array();
    const QString quest = questTitle.trimmed();
    // With the quest switched off or its title blank, "quests" is still written, as an empty
    // array.
    if (openQuest && !quest.isEmpty()) {
        Json entry = Json::object();
        entry["title"] = quest.toStdString();
        entry["status"] = "open";
        entry["body"] = premise.trimmed().toStdString();
        quests.push_back(std::move(entry));
    }
    Json document = Json::object();
    document["one_shot"] = true;
    document["level_band"] = levelBand.toStdString();
    document["expected_hours"] = hours.trimmed().toStdString();
    document["hook_preset"] = hookPreset.toStdString();
    document["quests"] = std::move(quests);
    return document;
}

std::pair<QDateTime, QDateTime> OneShotScreenState::eventTimes() const
{
    const QDateTime startsAt(day, parseTime(start));
    QDateTime endsAt(day, parseTime(end));
    // Equal times count as the next day too: 19:00 to 22:00 stays on one day, 22:00 to 01:00 ends
    // a day later, and 19:00 to 19:00 lasts until the next evening.
    if (endsAt <= startsAt)
        endsAt = QDateTime(day.addDays(1), parseTime(end));
    return {startsAt, endsAt};
}

QString OneShotScreenState::launch(AppDatabase& db, const std::vector<Character>& characters) const
{
    Json hub = hubDocument();
    const Campaign campaign = store::createCampaign(db, title.trimmed(), notes(), json::dumpCompactQ(hub));
    const QString name = npcName.trimmed();
    if (createNpc && !name.isEmpty()) {
        const Npc npc =
            store::createNpc(db, name, liteNpc::encode(liteNpc::hookNpc(npcRole, premise, campaign.uuid)));
        // The NPC needs the campaign's identifier and the hub needs the NPC's, so the campaign is
        // created first and its hub saved again here with the link added.
        hub["hook_npc_uuid"] = npc.uuid.toStdString();
        store::saveCampaign(db, campaign, json::dumpCompactQ(hub));
    }
    const auto [startsAt, endsAt] = eventTimes();
    store::createSession(db, campaign.uuid, Timestamp::fromDateTime(endsAt), premise.trimmed(),
                         Timestamp::fromDateTime(startsAt), title.trimmed(), QString(), location.trimmed(),
                         openQuest ? questTitle.trimmed() : QString());
    for (const QString& uuid : selected) {
        // A ticked character no longer in the given list is skipped, and the others are seated in
        // the order of ticking.
        auto it = std::find_if(characters.begin(), characters.end(),
                               [&](const Character& character) { return character.uuid == uuid; });
        if (it != characters.end())
            store::addMember(db, campaign.uuid, it->name, it->uuid, QStringLiteral("player"));
    }
    return campaign.uuid;
}

} // namespace rurevuru
