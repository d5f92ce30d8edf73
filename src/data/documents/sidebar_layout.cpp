/*
 * Reads, repairs, queries and writes the sidebar arrangement. fromSetting() parses the text and
 * passes an object on to fromJson(), which starts from defaults() and replaces each part with what
 * is usable in the stored one, measured against the fixed navigation entries. The getters check
 * ids against those entries again, because the fields are public and copyWith() takes any value.
 * toJson() writes the four parts under the keys that fromJson() reads.
 */
#include "data/documents/sidebar_layout.h"

#include "data/documents/sidebar_nav_item.h"
#include "data/json/json_util.h"

#include <QRegularExpression>

namespace rurevuru {
namespace {

constexpr int kMaxLabelLength = 40;

// The elements of a JSON array as text, in order; non-text elements in their text form.
QStringList textsOf(const Json& array)
{
    QStringList texts;
    for (const Json& element : array)
        texts << json::textOf(element);
    return texts;
}

// The elements of wanted that are in allowed, in order and without repeats, then
// the rest of allowed in its own order.
QStringList orderedWithin(const QStringList& wanted, const QStringList& allowed)
{
    // With wanted {c, x, c, a} and allowed {a, b, c} the result is {c, a, b}. An entry missing
    // from an older setting therefore still appears, after the ones the user arranged.
    QStringList result;
    for (const QString& id : wanted)
        if (allowed.contains(id) && !result.contains(id))
            result << id;
    for (const QString& id : allowed)
        if (!result.contains(id))
            result << id;
    return result;
}

QStringList readHidden(const Json& value)
{
    QStringList hidden;
    if (!value.is_array())
        return hidden;
    for (const QString& id : textsOf(value)) {
        const SidebarNavItem* item = sidebarNavById(id);
        // Unknown ids, repeats and entries that must stay visible are dropped here, so they do not
        // return to the setting on the next write.
        if (item && !item->alwaysVisible && !hidden.contains(id))
            hidden << id;
    }
    return hidden;
}

SidebarLayout::Labels readLabels(const Json& value)
{
    SidebarLayout::Labels labels;
    if (!value.is_object())
        return labels;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const QString id = QString::fromStdString(it.key());
        if (!sidebarNavById(id))
            continue;
        const QString label = SidebarLayout::normalizeLabel(json::textOf(it.value()));
        // A label with nothing left after normalising is not stored, and labelFor() then shows the
        // entry's own label.
        if (!label.isEmpty())
            labels.insert(id, label);
    }
    return labels;
}

// childOrder arrives holding the default order and is overwritten group by group, so a group the
// setting leaves out, or gives as something other than an array, keeps its default.
SidebarLayout::ChildOrder readChildOrder(const Json& value, SidebarLayout::ChildOrder childOrder)
{
    if (!value.is_object())
        return childOrder;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const SidebarNavItem* item = sidebarNavById(QString::fromStdString(it.key()));
        if (item && it.value().is_array())
            childOrder.insert(item->id, orderedWithin(textsOf(it.value()), item->children));
    }
    return childOrder;
}

Json jsonArrayOf(const QStringList& texts)
{
    Json array = Json::array();
    for (const QString& text : texts)
        array.push_back(text.toStdString());
    return array;
}

} // namespace

SidebarLayout SidebarLayout::defaults()
{
    SidebarLayout layout;
    layout.order = sidebarTopLevelIds();
    // Only entries with children get a child order; hidden and labels start empty.
    for (const SidebarNavItem& item : sidebarNavItems())
        if (!item.children.isEmpty())
            layout.childOrder.insert(item.id, item.children);
    return layout;
}

SidebarLayout SidebarLayout::fromSetting(const QString& text)
{
    // Blank text, text that does not parse and JSON other than an object all give the default
    // layout.
    if (text.trimmed().isEmpty())
        return defaults();
    const std::optional<Json> parsed = json::tryParse(text);
    if (!parsed || !parsed->is_object())
        return defaults();
    return fromJson(*parsed);
}

SidebarLayout SidebarLayout::fromJson(const Json& object)
{
    SidebarLayout layout = defaults();
    const Json& order = json::member(object, "order");
    if (order.is_array())
        layout.order = orderedWithin(textsOf(order), sidebarTopLevelIds());
    // Unlike the two orders, hidden and labels do not fall back on a default list: a missing or
    // misshapen value leaves them empty.
    layout.hidden = readHidden(json::member(object, "hidden"));
    layout.labels = readLabels(json::member(object, "labels"));
    layout.childOrder = readChildOrder(json::member(object, "child_order"), layout.childOrder);
    return layout;
}

Json SidebarLayout::toJson() const
{
    Json labelsJson = Json::object();
    for (const auto& [id, label] : labels)
        labelsJson[id.toStdString()] = label.toStdString();
    Json childOrderJson = Json::object();
    for (const auto& [id, children] : childOrder)
        childOrderJson[id.toStdString()] = jsonArrayOf(children);

    Json json = Json::object();
    json["order"] = jsonArrayOf(order);
    json["hidden"] = jsonArrayOf(hidden);
    json["labels"] = std::move(labelsJson);
    json["child_order"] = std::move(childOrderJson);
    return json;
}

SidebarLayout SidebarLayout::copyWith(std::optional<QStringList> newOrder,
                                      std::optional<QStringList> newHidden, std::optional<Labels> newLabels,
                                      std::optional<ChildOrder> newChildOrder) const
{
    // An argument left out keeps the current part, while an empty list or map replaces it. Nothing
    // is repaired here; values are taken as passed.
    SidebarLayout copy = *this;
    if (newOrder)
        copy.order = std::move(*newOrder);
    if (newHidden)
        copy.hidden = std::move(*newHidden);
    if (newLabels)
        copy.labels = std::move(*newLabels);
    if (newChildOrder)
        copy.childOrder = std::move(*newChildOrder);
    return copy;
}

bool SidebarLayout::isHidden(const QString& id) const
{
    const SidebarNavItem* item = sidebarNavById(id);
    // alwaysVisible wins even if hidden contains the id, and an unknown id counts as not hidden.
    if (!item || item->alwaysVisible)
        return false;
    return hidden.contains(id);
}

QStringList SidebarLayout::childrenOf(const QString& id) const
{
    const SidebarNavItem* item = sidebarNavById(id);
    const QStringList base = item ? item->children : QStringList();
    const QStringList* source = childOrder.find(id);
    // The stored order is filtered again by the entry's real children, so a stale child id is left
    // out and a missing child is added at the end. An unknown id has no base and gives an empty
    // list.
    return orderedWithin(source ? *source : base, base);
}

QString SidebarLayout::labelFor(const QString& id) const
{
    if (const QString* own = labels.find(id)) {
        const QString trimmed = own->trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    const SidebarNavItem* item = sidebarNavById(id);
    // An id of no entry is shown as itself.
    return item ? item->label : id;
}

QString SidebarLayout::normalizeLabel(const QString& text)
{
    // With Unicode properties on, \s also covers blanks outside ASCII, such as the no-break space.
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    QString label = QString(text).replace(whiteSpace, QStringLiteral(" ")).trimmed();
    // Being longer than 40 is also what makes at(cut) valid below. If units 39 and 40 form one
    // pair, the cut moves to 39 and drops the whole character.
    if (label.size() > kMaxLabelLength) {
        int cut = kMaxLabelLength;
        // Half a character would make the label invalid UTF-16.
        if (label.at(cut - 1).isHighSurrogate() && label.at(cut).isLowSurrogate())
            --cut;
        label.truncate(cut);
    }
    return label;
}

} // namespace rurevuru
