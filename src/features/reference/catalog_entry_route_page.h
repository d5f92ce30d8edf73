#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class CatalogEntryRoutePage : public PlaceholderPage
{
public:
    explicit CatalogEntryRoutePage(StateContainer& container, PageRoute route, QWidget* parent = nullptr)
        : PlaceholderPage(container, std::move(route), QStringLiteral("CatalogEntryRoutePage"),
                          {QStringLiteral("uuid"), QStringLiteral("filter"), QStringLiteral("kind")}, parent)
    {}
};

} // namespace rurevuru
