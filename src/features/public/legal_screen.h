#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class LegalScreen : public PlaceholderPage
{
public:
    explicit LegalScreen(StateContainer& container, QWidget* parent = nullptr)
        : PlaceholderPage(container, QStringLiteral("LegalScreen"), {QStringLiteral("doc")}, parent)
    {}
};

} // namespace rurevuru
