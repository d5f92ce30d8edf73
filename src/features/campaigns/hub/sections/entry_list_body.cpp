/*
 * Shows a JSON list as boxed rows and reports a removal by passing the shortened list to a
 * callback. The constructor sets up the row list with makeRow as its recipe, and setItems feeds it
 * both the first list and later ones. A click on "Remove" rebuilds the list from the items held by
 * m_rows and hands it to m_onChanged. Nothing here takes the row away at that point: the display
 * follows only when the owner calls setItems with the new list.
 */
#include "features/campaigns/hub/sections/entry_list_body.h"

#include "data/documents/campaign_hub.h"
#include "data/json/json_util.h"
#include "features/campaigns/hub/empty_body.h"
#include "features/campaigns/hub/hub_box.h"
#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/app_badge.h"
#include "widgets/app_icon_button.h"
#include "widgets/cached_box_layout.h"
#include "widgets/row_stack_layout.h"

#include <QVBoxLayout>

namespace rurevuru {

EntryListBody::EntryListBody(const Json& items, const QString& emptyText, Keys keys, Changed onChanged,
                             QWidget* parent)
    : QWidget(parent), m_keys(std::move(keys)), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("entryListBody"));
    auto* column = new CachedBoxLayout(QBoxLayout::TopToBottom, this);
    column->setNeverSqueeze(true); // a new row does not squeeze the others first
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_empty = new EmptyBody(emptyText);
    column->addWidget(m_empty);
    // A row is measured when it changes, not again for every row added to a long list.
    m_rowsLayout = new RowStackLayout;
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(space::md);
    column->addLayout(m_rowsLayout);
    // The recipe calls back into makeRow, which reads m_keys, so the keys have to be set before
    // the first list is applied. The initialiser list takes care of that.
    m_rows = std::make_unique<KeyedRowList<Json>>(
        m_rowsLayout, KeyedRowList<Json>::Recipe{
                          .key = {},
                          .make = [this](const Json& item, int position) { return makeRow(item, position); },
                          .update = {},
                          .leave = {},
                          .same = {}});
    // Registered before the first setItems, so that an empty starting list already finds its
    // message in place.
    m_rows->setEmptyState(m_empty);
    setItems(items);
}

EntryListBody::~EntryListBody() = default;

// An empty string is not null, so {"title": ""} goes through the text form and does not become
// "Untitled".
QString EntryListBody::titleOf(const Json& item, const QString& key)
{
    const Json& value = json::member(item, key.toStdString());
    return value.is_null() ? QStringLiteral("Untitled") : campaignHub::textForm(value);
}

QString EntryListBody::subtitleOf(const Json& item, const QString& key)
{
    // An empty key means that the list has no second line. It is tested before the lookup, which
    // would otherwise search for a member whose name is empty.
    if (key.isEmpty())
        return QString();
    const QString text = campaignHub::textForm(json::member(item, key.toStdString()));
    // Trimming only decides whether there is a line: "   " gives an empty result, while " north
    // gate" comes back with its leading space.
    return text.trimmed().isEmpty() ? QString() : text;
}

QWidget* EntryListBody::row(int position) const
{
    return m_rows->row(position);
}

int EntryListBody::rowCount() const
{
    return m_rows->size();
}

QWidget* EntryListBody::makeRow(const Json& item, int position)
{
    auto* box = new HubBox(8, 12);
    box->setObjectName(QStringLiteral("entryRow"));
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(space::md);
    auto* title = new TextLabel(titleOf(item, m_keys.title), TextRole::BodyMedium);
    title->setObjectName(QStringLiteral("entryTitle"));
    title->setTextFont(roleFont(TypeRole::Strong));
    title->setWordWrap(true);
    // The stretch of 1 gives the title the spare width, which keeps the badge and the button at
    // the right edge.
    top->addWidget(title, 1);
    if (!m_keys.date.isEmpty()) {
        const QString date = campaignHub::textForm(json::member(item, m_keys.date.toStdString()));
        // A missing, null or blank date adds no badge, so the title gets that width as well.
        if (!date.trimmed().isEmpty()) {
            auto* badge = new AppBadge(date, AppBadgeVariant::secondary);
            badge->setObjectName(QStringLiteral("entryBadge"));
            top->addWidget(badge, 0, Qt::AlignVCenter);
        }
    }
    auto* remove = new AppIconButton(IconId("trash-2"), QStringLiteral("Remove"), 28);
    remove->setObjectName(QStringLiteral("entryRemove"));
    // The position is fixed when the row is made, but the list is read from m_rows at the click.
    // With rows a, b, c, the button made for position 1 hands back [a, c].
    connect(remove, &QAbstractButton::clicked, this, [this, position] {
        Json list = Json::array();
        for (int i = 0; i < m_rows->size(); ++i)
            list.push_back(m_rows->item(i));
        // A position past the end erases nothing, and the callback then receives the full list.
        if (position < int(list.size()))
            list.erase(list.begin() + position);
        m_onChanged(std::move(list));
    });
    top->addWidget(remove, 0, Qt::AlignVCenter);
    box->column()->addLayout(top);
    const QString subtitle = subtitleOf(item, m_keys.subtitle);
    // The gap is added together with the line, so a row without a subtitle ends right below its
    // title.
    if (!subtitle.isEmpty()) {
        box->column()->addSpacing(space::xs);
        auto* line = new TextLabel(subtitle, TextRole::BodyMedium);
        line->setObjectName(QStringLiteral("entrySubtitle"));
        line->setTextFont(roleFont(TypeRole::Detail));
        line->setColorToken(&AppTokens::mutedForeground);
        line->setWordWrap(true);
        box->column()->addWidget(line);
    }
    return box;
}

void EntryListBody::setItems(const Json& items)
{
    // The rows keep the entries they show, so the list itself is not kept a second time.
    // Both sides name a list, so the stored list is read in place rather than copied.
    static const Json none = Json::array();
    // Anything that is not an array, such as null or an object, is applied as an empty list.
    m_rows->apply(items.is_array() ? items : none);
}

} // namespace rurevuru

#include "moc_entry_list_body.cpp"
