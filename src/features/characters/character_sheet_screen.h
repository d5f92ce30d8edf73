/*
 * Declares a page with no content of its own, handing PlaceholderPage its route, its name and the
 * `uuid` key.
 */
#pragma once

#include "ui/placeholder_page.h"

namespace rurevuru {

class CharacterSheetScreen : public PlaceholderPage
{
public:
    explicit CharacterSheetScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr)
        : PlaceholderPage(container, std::move(route), QStringLiteral("CharacterSheetScreen"),
                          {QStringLiteral("uuid")}, parent)
    {}
};

} // namespace rurevuru
