#pragma once

#include "data/json/json_fwd.h"
#include "features/characters/sheet/edit/sheet_edit_form.h"

#include <QList>

class QVBoxLayout;

namespace rurevuru {

class TextLabel;

// The attack list: one line per weapon with its "Remove", "Add weapon" through its dialog,
// and "Actions" into the turn flow.
class WeaponsEdit : public SheetEditForm
{
    Q_OBJECT

public:
    WeaponsEdit(SheetData& sheet, std::function<void()> onChanged, std::function<void()> onActions,
                QWidget* parent = nullptr);

    // "Longsword · +5 · 1d8+3 slashing": the name ("Weapon" when missing), then the attack
    // and the damage when not blank.
    static QString rowText(const Json& weapon);
    int rowCount() const { return int(m_rows.size()); }

private:
    void addRow(const Json& weapon);
    void removeRow(QWidget* row);
    void addWeapon();

    std::function<void()> m_onActions;
    QVBoxLayout* m_rowColumn = nullptr;
    TextLabel* m_empty = nullptr;
    QList<QWidget*> m_rows;
};

} // namespace rurevuru
