#pragma once

#include "features/characters/sheet/edit/sheet_edit_form.h"

namespace rurevuru {

// Additional features beside the treasure.
class ExtraEdit : public SheetEditForm
{
    Q_OBJECT

public:
    ExtraEdit(SheetData& sheet, std::function<void()> onChanged, QWidget* parent = nullptr);
};

} // namespace rurevuru
