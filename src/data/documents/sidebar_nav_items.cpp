/*
 * Holds the fixed table of sidebar entries and two views derived from it, a lookup by id and the
 * list of top-level ids. Table and views are each built on the first call and then kept unchanged,
 * the views drawing on sidebarNavItems(). The references and pointers handed out therefore stay
 * valid until the program's statics are destroyed.
 */
#include "data/documents/sidebar_nav_item.h"

namespace rurevuru {
namespace {

// The two values of the table's group column. Row order in the table is the default sidebar order.
// The ids are also what a saved layout refers to: after an id is renamed, a user's hidden mark and
// own label for it are dropped on reading.
const QString kPlatform = QStringLiteral("platform");
const QString kReference = QStringLiteral("reference");

// clang-format off
std::vector<SidebarNavItem> buildItems()
{
    //        id               label                description                                    icon     group      always  parent          children
    return {
        {"dashboard",     "Dashboard",         "Home overview",                               0xE1C1, kPlatform,  true,  std::nullopt,   {}},
        {"characters",    "Characters",        "Your character sheets",                       0xE1A4, kPlatform,  false, std::nullopt,   {}},
        {"campaigns",     "Campaigns",         "Tables you run or join",                      0xE110, kPlatform,  false, std::nullopt,   {}},
        {"one-shot",      "One Shot",          "Launch a short table in one pass",            0xE412, kPlatform,  false, std::nullopt,   {}},
        {"contacts",      "Contacts",          "Players from campaigns and shares",           0xE09C, kPlatform,  false, std::nullopt,   {}},
        {"shared",        "Shared",            "Sheets and campaigns shared with you",        0xE156, kPlatform,  false, std::nullopt,   {}},
        {"npcs",          "NPCs",              "NPC sheets and lite cards",                   0xE521, kPlatform,  false, std::nullopt,   {}},
        {"calendar",      "Calendar",          "Session calendar",                            0xE063, kPlatform,  false, std::nullopt,   {}},
        {"notifications", "Notifications",     "Invites and reminders",                       0xE059, kPlatform,  false, std::nullopt,   {}},
        {"create",        "New character",     "Start a new character sheet",                 0xE13D, kPlatform,  false, std::nullopt,   {}},
        {"experimental",  "Experimental",      "Character builder, Action Guild, and Games",  0xE405, kPlatform,  false, std::nullopt,   {"builder", "action-guild", "games"}},
        {"builder",       "Character builder", "Race, class, skills, and gear map",           0xE0E2, kPlatform,  false, "experimental", {}},
        {"action-guild",  "Action Guild",      "Combat choice map",                           0xE2B4, kPlatform,  false, "experimental", {}},
        {"games",         "Games",             "Light table games for downtime",              0xE0DF, kPlatform,  false, "experimental", {}},
        {"reference",     "All catalogs",      "All reference catalogs",                      0xE05F, kReference, false, std::nullopt,   {}},
        {"favorites",     "Favorites",         "Starred reference entries",                   0xE176, kReference, false, std::nullopt,   {}},
        {"homebrew",      "Homebrew",          "Community homebrew catalogs",                 0xE0D5, kReference, false, std::nullopt,   {}},
        {"fifth_edition", "5th Edition",       "Official 5th Edition catalogs",               0xE2C5, kReference, false, std::nullopt,   {}},
    };
}
// clang-format on

} // namespace

const std::vector<SidebarNavItem>& sidebarNavItems()
{
    // The local static is initialised once, even when several threads make the first call
    // together.
    static const std::vector<SidebarNavItem> items = buildItems();
    return items;
}

const SidebarNavItem* sidebarNavById(const QString& id)
{
    static const QHash<QString, const SidebarNavItem*> byId = [] {
        QHash<QString, const SidebarNavItem*> map;
        // The map points into the static vector, which must not grow or be reordered after this.
        // Ids have to be unique, as a repeated one would replace the earlier entry in the lookup.
        for (const SidebarNavItem& item : sidebarNavItems())
            map.insert(item.id, &item);
        return map;
    }();
    // An unknown id gives nullptr, so callers test the result before using it.
    return byId.value(id, nullptr);
}

const QStringList& sidebarTopLevelIds()
{
    static const QStringList ids = [] {
        QStringList list;
        // Goes by parentId alone, while SidebarLayout::childrenOf() goes by children, so both
        // columns must agree. An entry listed only in children would appear at the top and in its
        // group, one with only a parentId in neither. Three of the eighteen entries have a parent,
        // which leaves fifteen here.
        for (const SidebarNavItem& item : sidebarNavItems())
            if (!item.parentId)
                list << item.id;
        return list;
    }();
    return ids;
}

} // namespace rurevuru
