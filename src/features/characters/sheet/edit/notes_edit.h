#pragma once

#include "features/characters/sheet/edit/sheet_edit_form.h"

#include <QList>
#include <QStringList>

class QVBoxLayout;

namespace rurevuru {

class AppTextField;
class TextLabel;

// The sheet notes, one editable row per non-blank line of the notes text. A row stays with
// its line: a row cleared to blank goes at the next refresh, the others keep their own.
class NotesEdit : public SheetEditForm
{
    Q_OBJECT

public:
    NotesEdit(SheetData& sheet, std::function<void()> onChanged, QWidget* parent = nullptr);
    void refresh() override;

    QStringList lines() const;
    // Stores the lines joined with line feeds, then reports the change.
    void setLines(const QStringList& lines);
    int rowCount() const { return int(m_rows.size()); }

private:
    struct Row
    {
        QWidget* row;
        AppTextField* field;
    };
    void addRow(const QString& line);
    void dropRow(int index);
    void syncRows();
    void editRow(const QWidget* row, const QString& text);
    void removeRow(QWidget* row);
    void addNote();
    int indexOf(const QWidget* row) const;

    QVBoxLayout* m_rowColumn = nullptr;
    TextLabel* m_empty = nullptr;
    QList<Row> m_rows;
};

} // namespace rurevuru
