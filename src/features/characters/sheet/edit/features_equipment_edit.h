#pragma once

#include "features/characters/sheet/edit/sheet_edit_form.h"

#include <QList>
#include <QStringList>

class QVBoxLayout;

namespace rurevuru {

class TextLabel;

// Features beside the equipment list and the five coins.
class FeaturesEquipmentEdit : public SheetEditForm
{
    Q_OBJECT

public:
    FeaturesEquipmentEdit(SheetData& sheet, std::function<void()> onChanged, QWidget* parent = nullptr);

    QStringList equipmentLines() const;
    // Stores the items one per line, then reports the change.
    void setEquipment(const QStringList& lines);
    int rowCount() const { return int(m_rows.size()); }

private:
    QWidget* buildFeatures();
    QWidget* buildEquipment();
    void addRow(const QString& item);
    void removeRow(QWidget* row);
    void addItem();

    QVBoxLayout* m_rowColumn = nullptr;
    TextLabel* m_empty = nullptr;
    QList<QWidget*> m_rows;
};

} // namespace rurevuru
