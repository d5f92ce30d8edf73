#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class ContactsScreen : public PlaceholderPage
{
public:
    explicit ContactsScreen(StateContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, QStringLiteral("ContactsScreen"), {}, parent)
    {}
};

} // namespace rurevuru
