#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class ContactsScreen : public PlaceholderPage
{
public:
    explicit ContactsScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr)
        : PlaceholderPage(container, std::move(route), QStringLiteral("ContactsScreen"), {}, parent)
    {}
};

} // namespace rurevuru
