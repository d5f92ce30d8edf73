#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace rurevuru {

// One fixed entry of the sidebar's navigation. The icon is a code point of the
// Lucide icon font.
struct SidebarNavItem
{
    QString id;
    QString label;
    QString description;
    char32_t icon = 0;
    QString group; // "platform" or "reference"
    bool alwaysVisible = false;
    std::optional<QString> parentId;
    QStringList children;
};

// The eighteen entries in default order.
const std::vector<SidebarNavItem>& sidebarNavItems();

// Nothing for an id of no entry.
const SidebarNavItem* sidebarNavById(const QString& id);

// The ids of the entries without a parent, in list order.
const QStringList& sidebarTopLevelIds();

} // namespace rurevuru
