#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class CatalogEntryRoutePage : public PlaceholderPage
{
public:
    explicit CatalogEntryRoutePage(StateContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, QStringLiteral("CatalogEntryRoutePage"),
                          {QStringLiteral("uuid"), QStringLiteral("filter"), QStringLiteral("kind")}, parent)
    {}
};

} // namespace rurevuru
