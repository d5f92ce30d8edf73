#pragma once

#include "features/characters/sheet/edit/sheet_edit_form.h"

#include <QList>

namespace rurevuru {

class EditCheckRow;

// The form for the proficiencies in saving throws and skills, with their current bonuses.
class SkillsSavesEdit : public SheetEditForm
{
    Q_OBJECT

public:
    SkillsSavesEdit(SheetData& sheet, std::function<void()> onChanged, QWidget* parent = nullptr);
    void refresh() override;

private:
    QList<EditCheckRow*> m_rows;
};

} // namespace rurevuru
