#pragma once

#include "features/combat/combat_screen.h"
#include "features/combat/encounter_main.h"
#include "support/ui/screen_fixture.h"

#include <QApplication>

namespace rurevuru::test {

// The window with the combat page: a settle also runs the turns in which the page makes its
// sidebar and the cards of its roster, until every one of them is there and shows.
class CombatPageFixture : public ScreenFixture
{
protected:
    void settle()
    {
        ScreenFixture::settle();
        const auto whole = [] {
            for (const QWidget* top : QApplication::topLevelWidgets())
                for (const CombatScreen* page : top->findChildren<CombatScreen*>())
                    if (page->opening())
                        return false;
            return true;
        };
        if (!whole()) {
            EXPECT_TRUE(waitUntil(whole)) << "the page never came whole";
        }
    }
};

} // namespace rurevuru::test
