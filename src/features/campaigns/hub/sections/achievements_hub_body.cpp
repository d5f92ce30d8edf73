/*
 * Keeps a list of award cards in step with a JSON array and turns each card's change into a change
 * of the whole array. setItems stores the array and passes it to the row list, which makes cards
 * through makeCard or updates them through setItem. An edit goes the other way: the card's
 * callback copies m_items, alters its position and calls m_onChanged, while m_items itself changes
 * only in setItems.
 */
#include "features/campaigns/hub/sections/achievements_hub_body.h"

#include "features/campaigns/hub/sections/achievement_card.h"
#include "features/campaigns/list/campaign_empty_body.h"
#include "theme/spacing.h"

#include <QVBoxLayout>

namespace rurevuru {

AchievementsHubBody::AchievementsHubBody(const Json& items, const QStringList& characterNames,
                                         Changed onChanged, QWidget* parent)
    : QWidget(parent), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("achievementsHubBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_empty =
        new CampaignEmptyBody(QStringLiteral("No achievements yet. Create custom awards for this table, "
                                             "then grant them to the party or a linked sheet."));
    column->addWidget(m_empty);
    auto* cards = new QVBoxLayout;
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(space::lg);
    column->addLayout(cards);
    m_cards = std::make_unique<KeyedRowList<ShownAward, AchievementCard>>(
        cards,
        KeyedRowList<ShownAward, AchievementCard>::Recipe{
            .key = {},
            .make = [this](const ShownAward& shown, int position) { return makeCard(shown, position); },
            .update = [](AchievementCard* card,
                         const ShownAward& shown) { card->setItem(shown.item, shown.characterNames); },
            .leave = {},
            .same = {},
        });
    // Set before the first setItems, so that an empty starting list already has its placeholder.
    m_cards->setEmptyState(m_empty);
    setItems(items, characterNames);
}

AchievementCard* AchievementsHubBody::makeCard(const ShownAward& shown, int position)
{
    // The callbacks hold the card's position, not its award, and look into m_items when they run.
    // They therefore act on whatever entry sits there by then.
    return new AchievementCard(
        shown.item, shown.characterNames,
        [this, position](Json changed) {
            Json list = m_items;
            // A position past the end of a list that has since become shorter changes nothing, and
            // the list is handed on as it is.
            if (position < int(list.size()))
                list[std::size_t(position)] = std::move(changed);
            m_onChanged(std::move(list));
        },
        [this, position] {
            Json list = m_items;
            if (position < int(list.size()))
                list.erase(list.begin() + position);
            m_onChanged(std::move(list));
        });
}

void AchievementsHubBody::setItems(const Json& items, const QStringList& characterNames)
{
    // Stored before the cards are updated, so their callbacks work on the list being shown.
    // Anything but an array counts as empty.
    m_items = items.is_array() ? items : Json::array();
    std::vector<ShownAward> shown;
    shown.reserve(m_items.size());
    // Each entry carries the names too, so a change in the characters alone also makes it compare
    // as different.
    for (const Json& item : m_items)
        shown.push_back({item, characterNames});
    m_cards->apply(shown);
}

} // namespace rurevuru

#include "moc_achievements_hub_body.cpp"
