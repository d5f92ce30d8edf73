#pragma once

#include "app/placeholder_page.h"

namespace rurevuru {

class NotificationsScreen : public PlaceholderPage
{
public:
    explicit NotificationsScreen(StateContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, QStringLiteral("NotificationsScreen"), {}, parent)
    {}
};

} // namespace rurevuru
