#pragma once

#include "data/json/insertion_ordered_map.h"
#include "data/json/json_fwd.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace rurevuru {

// The user's arrangement of the sidebar: order of the top-level entries, hidden
// entries, own labels and the order of each group entry's children. Kept in the
// setting "sidebar_layout" as the JSON of toJson(); read back through fromSetting(),
// which repairs whatever it cannot use.
class SidebarLayout
{
public:
    using Labels = InsertionOrderedMap<QString>;
    using ChildOrder = InsertionOrderedMap<QStringList>;

    QStringList order;
    QStringList hidden;
    Labels labels;
    ChildOrder childOrder;

    static SidebarLayout defaults();
    static SidebarLayout fromSetting(const QString& text);
    static SidebarLayout fromJson(const Json& object);
    Json toJson() const;

    SidebarLayout copyWith(std::optional<QStringList> order = std::nullopt,
                           std::optional<QStringList> hidden = std::nullopt,
                           std::optional<Labels> labels = std::nullopt,
                           std::optional<ChildOrder> childOrder = std::nullopt) const;

    bool isHidden(const QString& id) const;
    QStringList childrenOf(const QString& id) const;
    QString labelFor(const QString& id) const;

    // Runs of white space become one blank, the ends are trimmed, and the result is
    // cut to 40 UTF-16 units (one less when the cut would split a surrogate pair).
    static QString normalizeLabel(const QString& text);

    bool operator==(const SidebarLayout&) const = default;
};

} // namespace rurevuru
