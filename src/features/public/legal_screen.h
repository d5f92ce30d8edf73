#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class LegalScreen : public PlaceholderPage
{
public:
    explicit LegalScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr)
        : PlaceholderPage(container, std::move(route), QStringLiteral("LegalScreen"), {QStringLiteral("doc")},
                          parent)
    {}
};

} // namespace rurevuru
