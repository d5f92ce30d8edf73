#pragma once

#include "features/characters/sheet/edit/sheet_edit_form.h"

namespace rurevuru {

// Allies and organizations beside the backstory.
class StoryEdit : public SheetEditForm
{
    Q_OBJECT

public:
    StoryEdit(SheetData& sheet, std::function<void()> onChanged, QWidget* parent = nullptr);
};

} // namespace rurevuru
