/*
 * Shows a campaign's activity entries as stacked blocks, each with an actor and summary line above
 * a time line. The constructor builds the empty message and a bare blocks layout, then hands its
 * list to setItems, which later lists go through as well. setItems matches the number of blocks to
 * the number of entries, then writes each entry's texts into the block at the same index, taking
 * the time line from timeText.
 */
#include "features/campaigns/hub/sections/activity_hub_body.h"

#include "data/documents/campaign_hub.h"
#include "features/campaigns/list/campaign_empty_body.h"
#include "platform/timestamp.h"
#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/page_helpers.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace rurevuru {

ActivityHubBody::ActivityHubBody(const Json& items, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("activityHubBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_empty = new CampaignEmptyBody(QStringLiteral("No recent activity yet."));
    column->addWidget(m_empty);
    m_blocksLayout = new QVBoxLayout;
    m_blocksLayout->setContentsMargins(0, 0, 0, 0);
    m_blocksLayout->setSpacing(space::lg);
    column->addLayout(m_blocksLayout);
    setItems(items);
}

QString ActivityHubBody::timeText(const QString& at)
{
    if (const std::optional<Timestamp> time = Timestamp::parse(at)) {
        return QLocale(QLocale::English, QLocale::UnitedStates)
            .toString(time->toLocal().toDateTime(), QStringLiteral("MMM d, yyyy HH:mm:ss"));
    }
    return dash(at);
}

ActivityHubBody::Block ActivityHubBody::makeBlock()
{
    Block block;
    block.block = new QWidget;
    block.block->setObjectName(QStringLiteral("activityBlock"));
    auto* column = new QVBoxLayout(block.block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xs);
    block.line = new QLabel;
    block.line->setTextFormat(Qt::RichText);
    block.line->setFont(roleFont(TypeRole::Body));
    block.line->setWordWrap(false);
    block.time = new TextLabel(QString(), TextRole::BodyMedium);
    block.time->setTextFont(roleFont(TypeRole::Caption));
    block.time->setColorToken(&AppTokens::mutedForeground);
    column->addWidget(block.line);
    column->addWidget(block.time);
    return block;
}

void ActivityHubBody::setItems(const Json& items)
{
    m_items = items.is_array() ? items : Json::array();
    const int count = int(m_items.size());
    // The first call finds no blocks, so a list of 3 makes 3; another list of 3 skips this step
    // and only the texts change. Deleting a block's widget also deletes its two labels and takes
    // it out of the layout, so the pointers must leave m_blocks too.
    if (count != m_blocks.size()) {
        for (const Block& block : m_blocks)
            delete block.block;
        m_blocks.clear();
        for (int i = 0; i < count; ++i) {
            m_blocks.append(makeBlock());
            // As wide as the longest line, centred in the section.
            m_blocksLayout->addWidget(m_blocks.last().block, 0, Qt::AlignHCenter);
        }
    }
    for (int i = 0; i < count; ++i) {
        const Json& entry = m_items[std::size_t(i)];
        // Only a null actor becomes Someone; an actor stored as an empty string stays empty.
        const Json& actorValue = json::member(entry, "actor");
        const QString actor =
            actorValue.is_null() ? QStringLiteral("Someone") : campaignHub::textForm(actorValue);
        const QString summary = campaignHub::textForm(json::member(entry, "summary"));
        // The label renders rich text, so the actor and summary are escaped; a summary holding a
        // tag would otherwise be read as markup. Only the span that sets the weight is meant as
        // HTML.
        m_blocks[i].line->setText(QStringLiteral("<span style=\"font-weight:600\">") +
                                  (actor + QLatin1Char(' ')).toHtmlEscaped() + QStringLiteral("</span>") +
                                  summary.toHtmlEscaped());
        m_blocks[i].time->setText(timeText(campaignHub::textForm(json::member(entry, "at"))));
    }
    m_empty->setVisible(count == 0);
}

} // namespace rurevuru

#include "moc_activity_hub_body.cpp"
