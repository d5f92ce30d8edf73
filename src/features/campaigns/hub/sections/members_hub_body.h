#pragma once

#include "data/store/models.h"

#include <QStringList>
#include <QWidget>

#include <vector>

namespace rurevuru {

class AdminTable;
class CampaignEmptyBody;

// The seats of the campaign, read-only, with where invite links will live.
class MembersHubBody : public QWidget
{
    Q_OBJECT

public:
    explicit MembersHubBody(const std::vector<CampaignMember>& members, QWidget* parent = nullptr);

    void setMembers(const std::vector<CampaignMember>& members);

    CampaignEmptyBody* emptyBody() const { return m_empty; }
    AdminTable* table() const { return m_table; }

private:
    QStringList m_shown;
    CampaignEmptyBody* m_empty;
    QWidget* m_content;
    AdminTable* m_table;
};

} // namespace rurevuru
