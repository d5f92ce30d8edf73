#pragma once

#include "features/characters/sheet/edit/sheet_edit_form.h"

#include <QList>

class QPushButton;
class QVBoxLayout;

namespace rurevuru {

class AppTextField;
class EditCheckRow;
class TextLabel;

// The identity form: names, the class list with levels, race and subrace, background,
// alignment, experience, the proficiency override and inspiration.
class IdentityEdit : public SheetEditForm
{
    Q_OBJECT

public:
    IdentityEdit(SheetData& sheet, std::function<void()> onChanged, QWidget* parent = nullptr);
    void refresh() override;

    static QString raceDisplay(SheetData& sheet);
    // Writes race and subrace split from the typed text, then reports the change.
    void setRace(const QString& text);

    int classRowCount() const { return int(m_rows.size()); }
    TextLabel* levelLine() const { return m_levelLine; }
    TextLabel* passiveLine() const { return m_passiveLine; }

private:
    struct ClassRow
    {
        QWidget* row;
        AppTextField* name;
        AppTextField* level;
        QWidget* remove;
    };
    void addRow(const QString& name, int level);
    int indexOf(const QWidget* row) const;
    void writeClass(const QWidget* row, const std::optional<QString>& name, std::optional<int> level);
    void removeRow(QWidget* row);
    void addClass();
    void updateRemoveButtons();

    QVBoxLayout* m_rowColumn = nullptr;
    QList<ClassRow> m_rows;
    TextLabel* m_levelLine = nullptr;
    TextLabel* m_passiveLine = nullptr;
};

} // namespace rurevuru
