#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class NotificationsScreen : public PlaceholderPage
{
public:
    explicit NotificationsScreen(StateContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, QStringLiteral("NotificationsScreen"), {}, parent)
    {}
};

} // namespace rurevuru
