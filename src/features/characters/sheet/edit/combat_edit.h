#pragma once

#include "features/characters/sheet/edit/sheet_edit_form.h"

namespace rurevuru {

class SectionCard;

// The form for the numbers of the combat section: armour class, initiative, speed, hit points, hit dice and
// death saves.
class CombatEdit : public SheetEditForm
{
    Q_OBJECT

public:
    CombatEdit(SheetData& sheet, std::function<void()> onChanged, QWidget* parent = nullptr);
    void refresh() override;

private:
    SectionCard* m_section = nullptr;
};

} // namespace rurevuru
