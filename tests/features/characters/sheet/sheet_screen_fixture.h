#pragma once

#include "data/sheet/sheet_data.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "support/ui/screen_fixture.h"

#include <QString>

class QLineEdit;

namespace rurevuru {
class AppTextField;
class CharacterSheetScreen;
} // namespace rurevuru

namespace rurevuru::test {

// The program's window, signed in, with every write of a character row counted by a
// temporary trigger, whatever writes it: the sheet page's saves are what its tests check.
// It also makes characters, opens their sheet and reads back what was stored.
class SheetScreenFixture : public ScreenFixture
{
protected:
    void startCountingWrites();
    int writes() const;

    // A new character of this name holding this sheet (the store writes the name into it); its uuid.
    QString createSheet(SheetData sheet, const QString& name = QStringLiteral("Mira"), bool npc = false);
    QString createSheet(const Json& document, const QString& name = QStringLiteral("Mira"), bool npc = false)
    {
        return createSheet(SheetData(document), name, npc);
    }
    // A bare string would become a JSON string, not a parsed sheet.
    QString createSheet(const char* document, const QString& name = {}, bool npc = false) = delete;

    // The character's sheet page, whole and settled, in edit mode when asked. The router keeps a page
    // already showing this character, with whatever it holds.
    CharacterSheetScreen* openSheet(const QString& uuid, bool edit = false);
    // The same by way of the characters list, so the page is built afresh from the store.
    CharacterSheetScreen* reopenSheet(const QString& uuid, bool edit = false);

    // The sheet as stored now.
    SheetData stored(const QString& uuid) const;

    // The line edit of the text field of this object name.
    QLineEdit* lineOf(const QString& field) const;

    // Replaces the field's text the way a user does: select all, erase, type.
    void retype(const QString& field, const QString& text);

    // Each key goes where the caret is; nothing is made, dropped, refocused or scrolled.
    static void typeKeepingEverything(CharacterSheetScreen* page, AppTextField* field, const QString& text);
};

} // namespace rurevuru::test
