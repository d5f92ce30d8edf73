/*
 * Shows lore entries from a JSON list as boxes that can only be read. The constructor prepares the
 * row list and its empty message, then passes the first list through setItems, the same path that
 * later updates take. For a row that has to be built, the row list calls makeRow, which draws on
 * titleOf and isSecret. Nothing flows back to the owner, so there is no callback.
 */
#include "features/campaigns/hub/sections/lore_body.h"

#include "data/documents/campaign_hub.h"
#include "data/json/json_util.h"
#include "features/campaigns/hub/empty_body.h"
#include "features/campaigns/hub/hub_box.h"
#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/app_badge.h"
#include "widgets/row_stack_layout.h"

#include <QVBoxLayout>

namespace rurevuru {

LoreBody::LoreBody(const Json& items, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("loreBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_empty = new EmptyBody(QStringLiteral("No lore entries yet. Use Add to create one."));
    column->addWidget(m_empty);
    auto* rows = new RowStackLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(space::md);
    column->addLayout(rows);
    // The recipe ignores the position it is given, because no control in a lore row acts on its
    // place in the list.
    m_rows = std::make_unique<KeyedRowList<Json>>(
        rows, KeyedRowList<Json>::Recipe{.key = {},
                                         .make = [this](const Json& item, int) { return makeRow(item); },
                                         .update = {},
                                         .leave = {},
                                         .same = {}});
    m_rows->setEmptyState(m_empty);
    setItems(items);
}

LoreBody::~LoreBody() = default;

// Only null falls back to "Lore". An entry with {"title": ""} keeps its own, empty, title.
QString LoreBody::titleOf(const Json& item)
{
    const Json& value = json::member(item, "title");
    return value.is_null() ? QStringLiteral("Lore") : campaignHub::textForm(value);
}

bool LoreBody::isSecret(const Json& item)
{
    const Json& value = json::member(item, "secret");
    // The type is tested first because get<bool> throws on a value that is not a boolean. The
    // string "true" and the number 1 therefore count as not secret, as does a missing member.
    return value.is_boolean() && value.get<bool>();
}

QWidget* LoreBody::row(int position) const
{
    return m_rows->row(position);
}

QWidget* LoreBody::makeRow(const Json& item)
{
    auto* box = new HubBox(8, 12);
    box->setObjectName(QStringLiteral("loreRow"));
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(space::md);
    auto* title = new TextLabel(titleOf(item), TextRole::BodyMedium);
    title->setTextFont(roleFont(TypeRole::Strong));
    title->setWordWrap(true);
    top->addWidget(title, 1);
    // The flag only adds the badge. The title and the body are built the same way for secret and
    // other entries, so this widget filters nothing by viewer.
    if (isSecret(item)) {
        auto* badge = new AppBadge(QStringLiteral("GM"), AppBadgeVariant::secondary);
        badge->setObjectName(QStringLiteral("loreSecret"));
        top->addWidget(badge, 0, Qt::AlignVCenter);
    }
    box->column()->addLayout(top);
    const QString body = campaignHub::textForm(json::member(item, "body"));
    // A blank body adds neither gap nor text. Otherwise the body is shown untrimmed, so leading
    // spaces and line breaks stay part of it.
    if (!body.trimmed().isEmpty()) {
        box->column()->addSpacing(space::xs);
        auto* text = new TextLabel(body, TextRole::BodyMedium);
        text->setTextFont(roleFont(TypeRole::Detail));
        text->setColorToken(&AppTokens::mutedForeground);
        text->setWordWrap(true);
        box->column()->addWidget(text);
    }
    return box;
}

void LoreBody::setItems(const Json& items)
{
    // Both sides name a list, so the stored list is read in place rather than copied.
    static const Json none = Json::array();
    // A value that is not an array is applied as an empty list, so callers may pass a missing lore
    // section as null.
    m_rows->apply(items.is_array() ? items : none);
}

} // namespace rurevuru

#include "moc_lore_body.cpp"
