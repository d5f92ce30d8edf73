/*
 * Lists the lite NPCs in a table and sums up the full sheets in one line below it. setNpcs first
 * decides which parts are visible, then rebuilds the rows only if the NPC data differs from what
 * m_shown holds. Buttons do not open pages themselves but pass a path to m_navigate. The armour
 * and hit point texts are read from each record's JSON by acHp, which falls back to fixed
 * defaults.
 */
#include "features/campaigns/hub/sections/npcs_hub_body.h"

#include "data/documents/campaign_hub.h"
#include "data/json/json_util.h"
#include "features/campaigns/list/campaign_empty_body.h"
#include "theme/app_theme.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/admin_table.h"
#include "widgets/admin_table_cells.h"
#include "widgets/app_button.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

// The first of the keys whose value is neither missing nor null.
const Json* firstPresent(const Json& data, const char* key, const char* fallback)
{
    // A zero or an empty string counts as present; only null moves on to the second key. With
    // {"ac": null, "armor_class": 15} the result points to 15. The caller has to keep the parsed
    // data alive while it uses the pointer.
    const Json& value = json::member(data, key);
    if (!value.is_null())
        return &value;
    const Json& other = json::member(data, fallback);
    return other.is_null() ? nullptr : &other;
}

} // namespace

NpcsHubBody::NpcsHubBody(const std::vector<Npc>& npcs, int fullSheetCount, Navigate navigate, QWidget* parent)
    : QWidget(parent), m_navigate(std::move(navigate))
{
    setObjectName(QStringLiteral("npcsHubBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* openNpcs = appButton(QStringLiteral("Open NPCs"), {.size = ButtonSize::Small});
    openNpcs->setObjectName(QStringLiteral("npcsOpenAll"));
    connect(openNpcs, &QPushButton::clicked, this, [this] { m_navigate(QStringLiteral("/npcs")); });
    m_empty = new CampaignEmptyBody(QStringLiteral("No NPCs linked to this campaign yet."), openNpcs);
    column->addWidget(m_empty);
    m_content = new QWidget;
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    m_table = new AdminTable({QStringLiteral("Name"), QStringLiteral("Sheet"), QStringLiteral("AC / HP"),
                              QStringLiteral("Actions")},
                             {});
    m_table->setObjectName(QStringLiteral("npcsTable"));
    content->addWidget(m_table);
    // The gap is a widget and not layout spacing, so that setNpcs can hide it when the table or
    // the line is absent.
    m_gap = new QWidget;
    m_gap->setFixedHeight(12);
    content->addWidget(m_gap);
    m_fullSheets = new TextLabel(QString(), TextRole::BodyMedium);
    m_fullSheets->setObjectName(QStringLiteral("npcsFullSheets"));
    m_fullSheets->setTextFont(roleFont(TypeRole::Detail));
    m_fullSheets->setColorToken(&AppTokens::mutedForeground);
    content->addWidget(m_fullSheets);
    column->addWidget(m_content);
    setNpcs(npcs, fullSheetCount);
}

QString NpcsHubBody::acHp(const Npc& npc)
{
    const std::optional<Json> data = json::tryParse(npc.dataJson);
    // Text that does not parse and valid JSON of another kind, such as "[]", both end here.
    if (!data || !data->is_object())
        return QStringLiteral("10 / 0");
    // Each half falls back on its own: {"ac": 15, "hit_points": 22} gives "15 / 22", and {"hp": 7}
    // gives "10 / 7". Both pointers are used before the local data goes out of scope.
    const Json* ac = firstPresent(*data, "ac", "armor_class");
    const Json* hp = firstPresent(*data, "hp", "hit_points");
    return (ac ? campaignHub::textForm(*ac) : QStringLiteral("10")) + QStringLiteral(" / ") +
           (hp ? campaignHub::textForm(*hp) : QStringLiteral("0"));
}

QString NpcsHubBody::fullSheetLine(int count)
{
    // Only 1 takes the singular. Zero would read "0 full sheets", but setNpcs hides the line in
    // that case.
    return QString::number(count) +
           (count == 1 ? QStringLiteral(" full sheet") : QStringLiteral(" full sheets")) +
           QStringLiteral(" — manage on NPCs.");
}

void NpcsHubBody::setNpcs(const std::vector<Npc>& npcs, int fullSheetCount)
{
    // Full sheets alone are enough to show the content. With no lite NPCs and a count of 3, the
    // table and the gap are hidden and the line stands by itself.
    const bool empty = fullSheetCount == 0 && npcs.empty();
    m_empty->setVisible(empty);
    m_content->setVisible(!empty);
    m_table->setVisible(!npcs.empty());
    m_gap->setVisible(fullSheetCount > 0 && !npcs.empty());
    m_fullSheets->setVisible(fullSheetCount > 0);
    // The text and the visibility are set before the early return below, because a change in the
    // count alone does not alter the compared list.
    m_fullSheets->setText(fullSheetLine(fullSheetCount));
    // The uuid is included although the table does not show it, since the "Open" button depends on
    // it. The raw JSON stands for the armour and hit point texts, so any change to it rebuilds the
    // rows.
    QStringList shown;
    for (const Npc& npc : npcs)
        shown << npc.uuid << npc.name << npc.dataJson;
    if (shown == m_shown && m_table->rowCount() == int(npcs.size()))
        return;
    m_shown = shown;
    QList<AdminTableRow> rows;
    for (std::size_t i = 0; i < npcs.size(); ++i) {
        BodyCell::Options emphasized;
        emphasized.emphasized = true;
        auto* open = appButton(QStringLiteral("Open"), {.variant = ButtonVariant::Text});
        open->setObjectName(QStringLiteral("npcOpen"));
        const QString path = QStringLiteral("/npcs/") + npcs[i].uuid;
        // The path is captured by value because the click comes after this call, when the loop
        // index is gone and the caller's vector may be too.
        connect(open, &QPushButton::clicked, this, [this, path] { m_navigate(path); });
        rows.append({{new BodyCell(npcs[i].name, emphasized), new BodyCell(QStringLiteral("Lite")),
                      new BodyCell(acHp(npcs[i])), new RowActions({open})},
                     i + 1 < npcs.size()});
    }
    m_table->setRows(rows);
}

} // namespace rurevuru

#include "moc_npcs_hub_body.cpp"
