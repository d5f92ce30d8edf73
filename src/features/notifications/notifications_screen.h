#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class NotificationsScreen : public PlaceholderPage
{
public:
    explicit NotificationsScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr)
        : PlaceholderPage(container, std::move(route), QStringLiteral("NotificationsScreen"), {}, parent)
    {}
};

} // namespace rurevuru
