/*
 * Edits the notes text of a sheet as a list of rows, one for each non-blank line, matched by
 * position. Typing in a row stores the text at once but leaves the rows as they are, while adding
 * and removing go through setLines, which also brings the rows in step. Blank rows are cleared
 * away by syncRows, either from there or from refresh().
 */
#include "features/characters/sheet/edit/notes_edit.h"

#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/dialogs/prompt_text.h"
#include "features/characters/sheet/edit/edit_fields.h"
#include "features/characters/sheet/edit/edit_list_parts.h"
#include "features/characters/sheet/edit/edit_section.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "widgets/app_text_field.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace rurevuru {

NotesEdit::NotesEdit(SheetData& sheet, std::function<void()> onChanged, QWidget* parent)
    : SheetEditForm(sheet, std::move(onChanged), parent)
{
    QPushButton* add = addEntryButton(QStringLiteral("Add note"));
    add->setObjectName(QStringLiteral("addNote"));
    connect(add, &QPushButton::clicked, this, [this] { addNote(); });

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_empty = emptyListLine(QStringLiteral("No notes yet."));
    m_empty->setObjectName(QStringLiteral("notesEmpty"));
    column->addWidget(m_empty);
    m_rowColumn = new QVBoxLayout;
    m_rowColumn->setContentsMargins(0, 0, 0, 0);
    m_rowColumn->setSpacing(space::md);
    column->addLayout(m_rowColumn);
    for (const QString& line : lines())
        addRow(line);
    m_empty->setVisible(m_rows.isEmpty());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* section = new EditSection(QStringLiteral("Notes"),
                                    QStringLiteral("Add sheet notes with the modal, then save."), body, add);
    section->setObjectName(QStringLiteral("notesSection"));
    layout->addWidget(section);
}

QStringList NotesEdit::lines() const
{
    return nonBlankLines(json::stringOr(json::member(sheet().notes(), "text")));
}

// The text is stored before syncRows, which reads the lines back from the sheet to decide which
// rows to drop or make.
void NotesEdit::setLines(const QStringList& lines)
{
    sheet().notes()["text"] = lines.join(QLatin1Char('\n')).toStdString();
    syncRows();
    changed();
}

void NotesEdit::refresh()
{
    syncRows();
}

// Matches the number of rows to the stored lines and leaves the text of the surviving rows alone,
// so a field being typed in is not replaced. The first loop runs backwards because dropping a row
// shifts the indexes after it.
void NotesEdit::syncRows()
{
    // A row typed blank no longer has a line of its own.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        if (m_rows.at(i).field->text().trimmed().isEmpty())
            dropRow(i);
    }
    const QStringList stored = lines();
    // The counts alone do not tell which row is surplus, so all are dropped and made anew: three
    // rows against two lines go down to none, and the loop below makes two.
    if (m_rows.size() > stored.size()) {
        while (!m_rows.isEmpty())
            dropRow(int(m_rows.size()) - 1);
    }
    for (qsizetype i = m_rows.size(); i < stored.size(); ++i)
        addRow(stored.at(i));
    m_empty->setVisible(m_rows.isEmpty());
}

void NotesEdit::addRow(const QString& line)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("noteRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(space::md);
    AppTextField* field = textField({}, line);
    field->setObjectName(QStringLiteral("noteField"));
    QPushButton* remove = removeEntryButton();
    remove->setObjectName(QStringLiteral("removeNote"));
    connect(field, &AppTextField::textChanged, this,
            [this, row](const QString& text) { editRow(row, text); });
    connect(remove, &QPushButton::clicked, this, [this, row] { removeRow(row); });
    layout->addWidget(field, 1);
    layout->addWidget(remove, 0, Qt::AlignBottom);
    m_rowColumn->addWidget(row);
    m_rows.append(Row{row, field});
}

void NotesEdit::dropRow(int index)
{
    // Fetched before removeAt, after which the index means another row or none. Deletion is
    // deferred because removeRow gets here from a click on the row's own button.
    QWidget* row = m_rows.at(index).row;
    m_rows.removeAt(index);
    row->hide();
    row->deleteLater();
}

int NotesEdit::indexOf(const QWidget* row) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).row == row)
            return int(i);
    }
    return -1;
}

// The row's index picks the line to replace. If the last of two rows is cleared, just one
// non-blank line is left; typing there again before a sync finds index 1 past the end, so the text
// is appended.
void NotesEdit::editRow(const QWidget* row, const QString& text)
{
    const int index = indexOf(row);
    if (index < 0)
        return;
    QStringList current = lines();
    if (index < current.size())
        current[index] = text;
    else
        current.append(text);
    // Stored without syncing: the row stays until the refresh that follows the change.
    sheet().notes()["text"] = current.join(QLatin1Char('\n')).toStdString();
    changed();
}

void NotesEdit::removeRow(QWidget* row)
{
    const int index = indexOf(row);
    if (index < 0)
        return;
    QStringList current = lines();
    if (index < current.size())
        current.removeAt(index);
    // Dropped before setLines so that syncRows finds as many rows as lines. With the row still
    // listed, the surplus would make it rebuild the whole list.
    dropRow(index);
    setLines(current);
}

void NotesEdit::addNote()
{
    PromptTextOptions options;
    options.hint = QStringLiteral("Check the trapped chest before resting\u2026");
    options.desc = QStringLiteral("Save the sheet to keep this note.");
    options.minLines = 4;
    options.maxLines = 8;
    // Turns null if the form is destroyed while the prompt is open, and the callback then does
    // nothing.
    QPointer<NotesEdit> self(this);
    promptText(
        this, QStringLiteral("Add note"), QStringLiteral("Note"), QStringLiteral("Add note"),
        [self](std::optional<QString> note) {
            if (!self || !note)
                return;
            QStringList current = self->lines();
            // A note of several lines is appended as one text, but it reads back as several lines
            // and so gets a row for each non-blank one.
            current.append(*note);
            self->setLines(current);
        },
        options);
}

} // namespace rurevuru

#include "moc_notes_edit.cpp"
