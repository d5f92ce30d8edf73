/*
 * Shows a list of awards as a column of cards, or a message when it is empty, and reports edits as
 * whole new lists. A card's change or delete is applied to a copy of m_items and handed to
 * m_onChanged; m_items itself changes only in setItems.
 */
#include "features/campaigns/achievements_hub_body.h"

#include "features/campaigns/achievement_card.h"
#include "features/campaigns/campaign_empty_body.h"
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
    m_cardsLayout = new QVBoxLayout;
    m_cardsLayout->setContentsMargins(0, 0, 0, 0);
    m_cardsLayout->setSpacing(space::lg);
    column->addLayout(m_cardsLayout);
    // Comes last because setItems needs m_empty and m_cardsLayout.
    setItems(items, characterNames);
}

void AchievementsHubBody::setItems(const Json& items, const QStringList& characterNames)
{
    // Anything but an array counts as an empty list.
    m_items = items.is_array() ? items : Json::array();
    const int count = int(m_items.size());
    m_empty->setVisible(count == 0);
    // Surplus cards leave from the end, so the index each remaining card captured still matches
    // its place: going from 5 awards to 3 drops cards 4 and 3.
    while (m_cards.size() > count) {
        AchievementCard* card = m_cards.takeLast();
        m_cardsLayout->removeWidget(card);
        card->hide();
        card->deleteLater(); // its "Delete" may be the click that shortened the list
    }
    for (int i = 0; i < count; ++i) {
        const Json& item = m_items[std::size_t(i)];
        if (i < m_cards.size()) {
            m_cards[i]->setItem(item, characterNames);
            continue;
        }
        auto* card = new AchievementCard(
            item, characterNames,
            [this, i](Json changed) {
                Json list = m_items;
                // The index is fixed when the card is made, but the list is read at the call, so a
                // card already dropped may point past the end.
                if (i < int(list.size()))
                    list[std::size_t(i)] = std::move(changed);
                m_onChanged(std::move(list));
            },
            [this, i] {
                Json list = m_items;
                if (i < int(list.size()))
                    list.erase(list.begin() + i);
                m_onChanged(std::move(list));
            });
        m_cards.append(card);
        m_cardsLayout->addWidget(card);
    }
}

} // namespace rurevuru

#include "moc_achievements_hub_body.cpp"
