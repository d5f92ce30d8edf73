#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class SessionDetailScreen : public PlaceholderPage
{
public:
    explicit SessionDetailScreen(StateContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, QStringLiteral("SessionDetailScreen"), {QStringLiteral("uuid")}, parent)
    {}
};

} // namespace rurevuru
