#pragma once

#include "data/json_util.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace rurevuru {

class AchievementCard;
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
    const QList<AchievementCard*>& cards() const { return m_cards; }

private:
    Json m_items;
    Changed m_onChanged;
    CampaignEmptyBody* m_empty;
    QVBoxLayout* m_cardsLayout;
    QList<AchievementCard*> m_cards;
};

} // namespace rurevuru
