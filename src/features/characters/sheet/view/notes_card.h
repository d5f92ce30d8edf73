#pragma once

#include "widgets/keyed_row_list.h"
#include "widgets/section_card.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class QPushButton;
class QVBoxLayout;

namespace rurevuru {

class AppDialog;
class SheetData;
class TextLabel;

// The sheet's table-side notepad: one bulleted row per non-blank line of the notes, and
// "Add note", which appends a line from a small dialog and reports the change at once.
class NotesCard : public SectionCard
{
    Q_OBJECT

public:
    NotesCard(SheetData& sheet, std::function<void()> onChanged, QWidget* parent = nullptr);

    void refresh();
    // Opens the add-note dialog over the window of context. A confirmed note that is not
    // blank is appended to the notes and onChanged is called; anything else changes nothing.
    AppDialog* addNote(QWidget* context);

    // The lines shown: the text trimmed once, then every line that is not blank, untrimmed.
    static QStringList noteLines(const QString& text);
    // The notes with a note appended: the old text trimmed, a line feed and the note, or
    // the note alone when the old text is blank.
    static QString withNote(const QString& text, const QString& note);

    QStringList shownLines() const;
    QPushButton* addButton() const { return m_add; }

private:
    QString storedText() const;
    void append(const QString& note);

    SheetData& m_sheet;
    std::function<void()> m_onChanged;
    QPushButton* m_add;
    QVBoxLayout* m_column;
    TextLabel* m_empty;
    // Lines have no identity of their own: a row belongs to its place in the notes.
    std::unique_ptr<KeyedRowList<QString>> m_rows;
};

} // namespace rurevuru
