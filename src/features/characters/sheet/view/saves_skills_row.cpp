/*
 * Fills two cards with clickable lines, one for each ability save and each skill, and writes every
 * toggle back to the sheet. A click runs toggle() and then m_onChanged; the handler does not call
 * refresh() itself. A line's place in m_saves or m_skills is also its index in abilityKeys or
 * skillDefs(), which both makeRows() and refresh() rely on.
 */
#include "features/characters/sheet/view/saves_skills_row.h"

#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/sheet_columns_layout.h"
#include "features/characters/sheet/view/check_row.h"
#include "widgets/section_card.h"

#include <QVBoxLayout>

namespace rurevuru {
namespace {

// Hands the layout back through column as well as returning the widget, so that makeRows() can
// append lines after the card is built.
QWidget* rowList(QVBoxLayout*& column)
{
    auto* list = new QWidget;
    column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return list;
}

} // namespace

// The sheet is held by reference and must outlive the row. onChanged is called unchecked on each
// click, so it must not be empty.
SavesSkillsRow::SavesSkillsRow(SheetData& sheet, std::function<void()> onChanged, bool inPieces,
                               QWidget* parent)
    : QWidget(parent), m_sheet(sheet), m_onChanged(std::move(onChanged)),
      m_columns(new SheetColumnsLayout(kBreakpoint, 2, 3, this))
{
    setObjectName(QStringLiteral("sheetSavesSkills"));
    auto* savesCard = new SectionCard(QStringLiteral("Saving throws"), QString(), rowList(m_saveColumn),
                                      nullptr, nullptr, SectionStyle::Sheet);
    savesCard->setObjectName(QStringLiteral("sheetSaves"));
    auto* skillsCard = new SectionCard(QStringLiteral("Skills"), QString(), rowList(m_skillColumn), nullptr,
                                       nullptr, SectionStyle::Sheet);
    skillsCard->setObjectName(QStringLiteral("sheetSkills"));
    m_columns->addWidget(savesCard);
    m_columns->addWidget(skillsCard);
    if (!inPieces)
        makeRows(int(abilityKeys.size()) + int(skillDefs().size()));
}

QList<QWidget*> SavesSkillsRow::makeRows(int count)
{
    QList<QWidget*> made;
    // The sizes of the two lists record how far the work has come, so each call resumes where the
    // last stopped. With 6 saves and 18 skills, calls of 8 make 6 saves and 2 skills, then 8
    // skills, then the last 8, then nothing.
    while (made.size() < count && m_saves.size() < abilityKeys.size()) {
        const qsizetype i = m_saves.size();
        auto* row = new CheckRow(abilityNames.at(i), QString());
        row->setObjectName(QStringLiteral("save_") + abilityKeys.at(i));
        // Captured by value, since the click comes long after this variable is gone.
        const QString key = abilityKeys.at(i);
        connect(row, &QAbstractButton::clicked, this, [this, key] {
            toggle(m_sheet, "saves", key);
            m_onChanged();
        });
        m_saveColumn->addWidget(row);
        m_saves.append(row);
        made.append(row);
    }
    const std::vector<SkillDef>& defs = skillDefs();
    while (made.size() < count && m_skills.size() < qsizetype(defs.size())) {
        const SkillDef& skill = defs[std::size_t(m_skills.size())];
        auto* row = new CheckRow(skill.label, skill.ability.toUpper());
        row->setObjectName(QStringLiteral("skill_") + skill.key);
        const QString key = skill.key;
        connect(row, &QAbstractButton::clicked, this, [this, key] {
            toggle(m_sheet, "proficiencies", key);
            m_onChanged();
        });
        m_skillColumn->addWidget(row);
        m_skills.append(row);
        made.append(row);
    }
    // New lines are made without a state or bonus, so they get them before being returned.
    if (!made.isEmpty())
        refresh();
    return made;
}

bool SavesSkillsRow::complete() const
{
    return m_saves.size() == abilityKeys.size() && m_skills.size() == qsizetype(skillDefs().size());
}

void SavesSkillsRow::toggle(SheetData& sheet, const char* listKey, const QString& key)
{
    QStringList list = SheetData::stringList(json::member(sheet.skillsSaves(), listKey));
    const qsizetype at = list.indexOf(key);
    if (at >= 0)
        list.removeAt(at);
    else
        list.append(key);
    // The whole list is written back: "dex" toggled in ["str", "dex"] leaves ["str"], and toggled
    // again goes to the end.
    Json stored = Json::array();
    for (const QString& item : list)
        stored.push_back(item.toStdString());
    // Fetched again: the section may have been repaired by the read above.
    sheet.skillsSaves()[listKey] = std::move(stored);
}

void SavesSkillsRow::refresh()
{
    const QStringList saves = m_sheet.saveProficiencies();
    const int level = m_sheet.level();
    // Loops over the lines made so far, so a partly filled row can be refreshed. The save bonus is
    // worked out here, while a skill's total comes from skillTotal().
    for (int i = 0; i < m_saves.size(); ++i) {
        const bool proficient = saves.contains(abilityKeys.at(i));
        const int bonus = skillBonus(m_sheet.abilityScore(abilityKeys.at(i)), proficient, false, level);
        m_saves.at(i)->setState(proficient, signedNumber(bonus));
    }
    const QStringList skills = m_sheet.skillProficiencies();
    const std::vector<SkillDef>& defs = skillDefs();
    for (int i = 0; i < m_skills.size(); ++i)
        m_skills.at(i)->setState(skills.contains(defs[i].key), signedNumber(m_sheet.skillTotal(defs[i])));
}

} // namespace rurevuru

#include "moc_saves_skills_row.cpp"
