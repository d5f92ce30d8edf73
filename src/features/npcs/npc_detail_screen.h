#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class NpcDetailScreen : public PlaceholderPage
{
public:
    explicit NpcDetailScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr)
        : PlaceholderPage(container, std::move(route), QStringLiteral("NpcDetailScreen"),
                          {QStringLiteral("uuid"), QStringLiteral("editing")}, parent)
    {}
};

} // namespace rurevuru
