#pragma once

#include "data/json/json_util.h"
#include "features/campaigns/hub/sections/achievement_card.h"
#include "widgets/keyed_row_list.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace rurevuru {

class CampaignEmptyBody;

// The campaign's awards, one card per position. A new list updates the cards in place, so
// a card keeps its chosen recipient and typed note for whichever award sits at its place.
class AchievementsHubBody : public QWidget
{
    Q_OBJECT

public:
    using Changed = std::function<void(Json)>;

    AchievementsHubBody(const Json& items, const QStringList& characterNames, Changed onChanged,
                        QWidget* parent = nullptr);

    void setItems(const Json& items, const QStringList& characterNames);

    CampaignEmptyBody* emptyBody() const { return m_empty; }
    QList<AchievementCard*> cards() const { return m_cards->rows(); }

private:
    Json m_items;
    Changed m_onChanged;
    CampaignEmptyBody* m_empty;
    // An award with the names it can be granted to.
    struct ShownAward
    {
        Json item;
        QStringList characterNames;
        bool operator==(const ShownAward&) const = default;
    };
    AchievementCard* makeCard(const ShownAward& shown, int position);
    std::unique_ptr<KeyedRowList<ShownAward, AchievementCard>> m_cards;
};

} // namespace rurevuru
