#pragma once

#include "features/characters/sheet/edit/sheet_edit_form.h"

#include <QList>
#include <QStringList>

namespace rurevuru {

class EditChip;
class TextLabel;
class WrapLayout;

// The personality texts, the accent, and the languages as chips.
class PersonalityEdit : public SheetEditForm
{
    Q_OBJECT

public:
    PersonalityEdit(SheetData& sheet, std::function<void()> onChanged, QWidget* parent = nullptr);

    // Stores the list as the document's languages, then reports the change.
    void setLanguages(const QStringList& languages);
    QStringList chipTexts() const;

private:
    void syncChips();
    void addLanguage();
    void removeLanguage(const QString& text);

    QWidget* m_chipBox = nullptr;
    WrapLayout* m_chips = nullptr;
    TextLabel* m_empty = nullptr;
    QList<EditChip*> m_chipList;
};

} // namespace rurevuru
