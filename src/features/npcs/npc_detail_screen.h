#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class NpcDetailScreen : public PlaceholderPage
{
public:
    explicit NpcDetailScreen(StateContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, QStringLiteral("NpcDetailScreen"),
                          {QStringLiteral("uuid"), QStringLiteral("editing")}, parent)
    {}
};

} // namespace rurevuru
