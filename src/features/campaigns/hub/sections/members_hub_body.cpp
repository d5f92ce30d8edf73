/*
 * Shows the campaign's members in a table, with a fixed section on invite links below it, or a
 * message when there are none. The constructor builds all the widgets once and ends with
 * setMembers, which switches between message and content and fills the table. setMembers remembers
 * the texts it last showed in m_shown and leaves the table alone when they have not changed.
 */
#include "features/campaigns/hub/sections/members_hub_body.h"

#include "features/campaigns/list/campaign_empty_body.h"
#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/admin_table.h"
#include "widgets/admin_table_cells.h"

#include <QVBoxLayout>

namespace rurevuru {

MembersHubBody::MembersHubBody(const std::vector<CampaignMember>& members, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("membersHubBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_empty = new CampaignEmptyBody(QStringLiteral("No seats yet. Invite a player."));
    column->addWidget(m_empty);
    // The table and the invite section share one parent, so a single setVisible call switches both
    // against the empty message.
    m_content = new QWidget;
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    m_table =
        new AdminTable({QStringLiteral("Player"), QStringLiteral("Role"), QStringLiteral("Actions")}, {},
                       {{0, AdminColumnWidth::flex(1.4)},
                        {1, AdminColumnWidth::intrinsic()},
                        {2, AdminColumnWidth::intrinsic()}});
    m_table->setObjectName(QStringLiteral("membersTable"));
    content->addWidget(m_table);
    content->addSpacing(space::xl);
    auto* heading = new TextLabel(QStringLiteral("Invite links"), TextRole::TitleSmall);
    heading->setTextFont(roleFont(TypeRole::Strong));
    content->addWidget(heading);
    content->addSpacing(space::md);
    auto* none = new TextLabel(QStringLiteral("No active invite links. Create them on the website for now."),
                               TextRole::BodyMedium);
    none->setTextFont(roleFont(TypeRole::Body));
    none->setColorToken(&AppTokens::mutedForeground);
    none->setWordWrap(true);
    content->addWidget(none);
    column->addWidget(m_content);
    // Comes last because setMembers uses m_empty, m_content and m_table.
    setMembers(members);
}

void MembersHubBody::setMembers(const std::vector<CampaignMember>& members)
{
    // The list holds two strings for each member, in order, so a renamed, added or moved member
    // makes it differ. Fields that the table does not show take no part and cause no rebuild.
    QStringList shown;
    for (const CampaignMember& member : members)
        shown << member.displayName << member.role;
    // An empty list never returns early. On the first call m_shown is empty too, so without the
    // last test the visibility of the message and the content might never be set.
    if (shown == m_shown && m_table->rowCount() == int(members.size()) && !members.empty())
        return;
    m_shown = shown;
    m_empty->setVisible(members.empty());
    m_content->setVisible(!members.empty());
    QList<AdminTableRow> rows;
    for (std::size_t i = 0; i < members.size(); ++i) {
        BodyCell::Options emphasized;
        emphasized.emphasized = true;
        BodyCell::Options muted;
        muted.muted = true;
        // The flag after the cells is true for every row but the last: three members give true,
        // true, false.
        rows.append({{new BodyCell(members[i].displayName, emphasized), new BodyCell(members[i].role),
                      new BodyCell(QStringLiteral("—"), muted)},
                     i + 1 < members.size()});
    }
    m_table->setRows(rows);
}

} // namespace rurevuru

#include "moc_members_hub_body.cpp"
