/*
 * Lets the user tick proficiency in saving throws and skills, each row showing its bonus as it now
 * stands. A click has toggleKey rewrite the matching list in the sheet and then reports the
 * change. The handler does not touch the row's text; refresh() brings texts and ticks up to date
 * from the sheet when the form's owner calls it. The rows are kept in one list, saves first and
 * skills after, and refresh() finds each row's meaning by its position.
 */
#include "features/characters/sheet/edit/skills_saves_edit.h"

#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/edit/edit_check_row.h"
#include "features/characters/sheet/edit/edit_section.h"
#include "features/characters/sheet/two_col.h"
#include "rules/rules.h"

#include <QBoxLayout>
#include <QSignalBlocker>

namespace rurevuru {

namespace {

// The index picks both the key and the name, so the two ability lists must run in the same order.
// The sheet is not const here because its section is read through operator[].
QString saveText(SheetData& sheet, qsizetype index)
{
    const QString key = abilityKeys.at(index);
    const bool proficient = SheetData::stringList(sheet.skillsSaves()["saves"]).contains(key);
    return abilityNames.at(index) + QLatin1Char(' ') +
           signedNumber(skillBonus(sheet.abilityScore(key), proficient, false, sheet.level()));
}

QString skillText(const SheetData& sheet, const SkillDef& skill)
{
    // A skill labelled "Stealth" with a total of 5 and the ability "dex" reads "Stealth +5 · DEX".
    return skill.label + QLatin1Char(' ') + signedNumber(sheet.skillTotal(skill)) +
           QStringLiteral(" \u00b7 ") + skill.ability.toUpper();
}

// Ticking appends the key unless it is there; unticking removes its first occurrence only.
void toggleKey(SheetData& sheet, const char* listKey, const QString& key, bool on)
{
    Json& section = sheet.skillsSaves();
    QStringList list = SheetData::stringList(section[listKey]);
    if (on && !list.contains(key))
        list.append(key);
    // With "str", "dex", "str" stored, unticking "str" leaves "dex", "str", and a row stays ticked
    // as long as its key is found in the list.
    if (!on)
        list.removeOne(key);
    // The list is written back whole as an array, so whatever was stored under the key is
    // replaced, and an emptied list is stored as an empty array.
    Json stored = Json::array();
    for (const QString& entry : list)
        stored.push_back(entry.toStdString());
    section[listKey] = stored;
}

QWidget* rowColumn(const QList<EditCheckRow*>& rows)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (EditCheckRow* row : rows)
        column->addWidget(row);
    return body;
}

} // namespace

SkillsSavesEdit::SkillsSavesEdit(SheetData& sheet, std::function<void()> onChanged, QWidget* parent)
    : SheetEditForm(sheet, std::move(onChanged), parent)
{
    const QStringList saves = SheetData::stringList(sheet.skillsSaves()["saves"]);
    const QStringList trained = SheetData::stringList(sheet.skillsSaves()["proficiencies"]);
    QList<EditCheckRow*> saveRows;
    for (qsizetype i = 0; i < abilityKeys.size(); ++i) {
        const QString key = abilityKeys.at(i);
        auto* row = new EditCheckRow(saveText(sheet, i), saves.contains(key));
        row->setObjectName(QStringLiteral("save_") + key);
        // The handler holds its own copy of the key, as it outlives the loop. It needs
        // this->sheet() because the plain name means the constructor's parameter here.
        connect(row, &EditCheckRow::clicked, this, [this, key](bool on) {
            toggleKey(this->sheet(), "saves", key, on);
            changed();
        });
        saveRows.append(row);
    }
    QList<EditCheckRow*> skillRows;
    for (const SkillDef& skill : skillDefs()) {
        auto* row = new EditCheckRow(skillText(sheet, skill), trained.contains(skill.key));
        row->setObjectName(QStringLiteral("skill_") + skill.key);
        const QString key = skill.key;
        connect(row, &EditCheckRow::clicked, this, [this, key](bool on) {
            toggleKey(this->sheet(), "proficiencies", key, on);
            changed();
        });
        skillRows.append(row);
    }
    // refresh() relies on this order; a row added or moved here needs the same change there.
    m_rows = saveRows + skillRows;
    auto* left =
        new EditSection(QStringLiteral("Saving throws"),
                        QStringLiteral("Check proficiencies. Bonus shown after save."), rowColumn(saveRows));
    auto* right = new EditSection(QStringLiteral("Skills"), QStringLiteral("Mark trained skills."),
                                  rowColumn(skillRows));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TwoCol(left, right));
}

void SkillsSavesEdit::refresh()
{
    const QStringList saves = SheetData::stringList(sheet().skillsSaves()["saves"]);
    const QStringList trained = SheetData::stringList(sheet().skillsSaves()["proficiencies"]);
    const auto& skills = skillDefs();
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        EditCheckRow* row = m_rows.at(i);
        // Signals are blocked while the row is set, so that nothing it emits can reach toggleKey
        // and changed(), which would start another refresh.
        const QSignalBlocker block(row);
        if (i < abilityKeys.size()) {
            row->setText(saveText(sheet(), i));
            row->setChecked(saves.contains(abilityKeys.at(i)));
        } else {
            // Skill rows start right after the saves: with six abilities, row 6 is the first skill
            // and row 8 the third. The rows were made from skillDefs() in this same order.
            const SkillDef& skill = skills.at(std::size_t(i - abilityKeys.size()));
            row->setText(skillText(sheet(), skill));
            row->setChecked(trained.contains(skill.key));
        }
        row->update();
    }
}

} // namespace rurevuru

#include "moc_skills_saves_edit.cpp"
