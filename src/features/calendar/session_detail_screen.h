/*
 * A page that gives PlaceholderPage its route, a fixed name and a list holding just "uuid", adding
 * no behaviour of its own.
 */
#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class SessionDetailScreen : public PlaceholderPage
{
public:
    explicit SessionDetailScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr)
        : PlaceholderPage(container, std::move(route), QStringLiteral("SessionDetailScreen"),
                          {QStringLiteral("uuid")}, parent)
    {}
};

} // namespace rurevuru
