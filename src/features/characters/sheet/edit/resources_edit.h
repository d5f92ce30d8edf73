#pragma once

#include "data/sheet/sheet_reading.h"
#include "features/characters/sheet/edit/sheet_edit_form.h"

class QVBoxLayout;

namespace rurevuru {

class TextLabel;

// The resource trackers: one row per tracker with its "Remove" button, and "Add resource"
// through its own dialog. Trackers are always written back as a list.
class ResourcesEdit : public SheetEditForm
{
    Q_OBJECT

public:
    ResourcesEdit(SheetData& sheet, std::function<void()> onChanged, QWidget* parent = nullptr);

    void setResources(const JsonList& trackers);

    // "Ki · 3/4 · reset short": the name, current over the maximum as stored, the reset.
    static QString rowText(const Json& tracker);

private:
    void showRows();
    void addResource();

    QVBoxLayout* m_rows = nullptr;
    TextLabel* m_empty = nullptr;
    QList<QWidget*> m_rowWidgets;
};

} // namespace rurevuru
