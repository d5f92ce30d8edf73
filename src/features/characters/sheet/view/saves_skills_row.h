#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace rurevuru {

class CheckRow;
class SheetColumnsLayout;
class SheetData;
class SectionCard;

// "Saving throws" and "Skills" side by side (2 : 3) from 720 wide, stacked below. A tap on
// a line toggles that proficiency in the sheet and reports the change. Its 24 lines may be
// made in pieces (makeRows), saves first, for a page that opens a little a turn.
class SavesSkillsRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kBreakpoint = 720;
    // How many lines a piece makes.
    static constexpr int kRowsAPiece = 8;

    // With inPieces the cards start empty and makeRows fills them.
    SavesSkillsRow(SheetData& sheet, std::function<void()> onChanged, bool inPieces = false,
                   QWidget* parent = nullptr);

    // Makes up to count more lines, showing the sheet, and returns them in order.
    QList<QWidget*> makeRows(int count);
    bool complete() const;
    void refresh();
    const QList<CheckRow*>& saveRows() const { return m_saves; }
    const QList<CheckRow*>& skillRows() const { return m_skills; }
    SheetColumnsLayout* columns() const { return m_columns; }

    // Removes the first occurrence of key from the list stored under listKey of the
    // skills and saves section, or appends it when absent.
    static void toggle(SheetData& sheet, const char* listKey, const QString& key);

private:
    SheetData& m_sheet;
    std::function<void()> m_onChanged;
    SheetColumnsLayout* m_columns;
    QVBoxLayout* m_saveColumn = nullptr;
    QVBoxLayout* m_skillColumn = nullptr;
    QList<CheckRow*> m_saves;
    QList<CheckRow*> m_skills;
};

} // namespace rurevuru
