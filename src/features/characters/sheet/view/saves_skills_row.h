#pragma once

#include <QList>
#include <QWidget>

#include <functional>

namespace rurevuru {

class CheckRow;
class SheetColumnsLayout;
class SheetData;
class SectionCard;

// "Saving throws" and "Skills" side by side (2 : 3) from 720 wide, stacked below. A tap on
// a line toggles that proficiency in the sheet and reports the change.
class SavesSkillsRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kBreakpoint = 720;

    SavesSkillsRow(SheetData& sheet, std::function<void()> onChanged, QWidget* parent = nullptr);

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
    QList<CheckRow*> m_saves;
    QList<CheckRow*> m_skills;
};

} // namespace rurevuru
