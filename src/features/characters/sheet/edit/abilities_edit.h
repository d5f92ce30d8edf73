#pragma once

#include "features/characters/sheet/edit/sheet_edit_form.h"

#include <QList>

namespace rurevuru {

class TextLabel;

// The six ability scores, each a number field with its modifier caption.
class AbilitiesEdit : public SheetEditForm
{
    Q_OBJECT

public:
    AbilitiesEdit(SheetData& sheet, std::function<void()> onChanged, QWidget* parent = nullptr);
    void refresh() override;

private:
    QList<TextLabel*> m_captions;
};

} // namespace rurevuru
