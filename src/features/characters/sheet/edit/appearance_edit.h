#pragma once

#include "features/characters/sheet/edit/sheet_edit_form.h"

namespace rurevuru {

// Eight short texts about how the character looks; the section's description belongs to
// the allies text and is left alone here.
class AppearanceEdit : public SheetEditForm
{
    Q_OBJECT

public:
    AppearanceEdit(SheetData& sheet, std::function<void()> onChanged, QWidget* parent = nullptr);
};

} // namespace rurevuru
