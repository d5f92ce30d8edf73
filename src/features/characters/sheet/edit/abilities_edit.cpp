/*
 * Fills the ability score section of the edit form with one cell for each entry of abilityKeys: a
 * name, a number field and a caption with the modifier. Typing writes the parsed score straight
 * into the sheet and then calls changed(). That handler leaves the captions alone; refresh() works
 * them out again from the sheet.
 */
#include "features/characters/sheet/edit/abilities_edit.h"

#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/edit/edit_fields.h"
#include "features/characters/sheet/edit/edit_section.h"
#include "features/characters/sheet/view/ability_cells_grid.h"
#include "rules/rules.h"
#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/app_text_field.h"

#include <QBoxLayout>

namespace rurevuru {

using json::member;
using json::stringOr;

namespace {

// Joins the key in capitals and the signed modifier of the score now in the sheet, so the caption
// for "dex" begins with "DEX" and a middle dot.
QString captionText(const SheetData& sheet, const QString& key)
{
    return key.toUpper() + QStringLiteral(" \u00b7 ") +
           signedNumber(abilityModifier(sheet.abilityScore(key)));
}

} // namespace

AbilitiesEdit::AbilitiesEdit(SheetData& sheet, std::function<void()> onChanged, QWidget* parent)
    : SheetEditForm(sheet, std::move(onChanged), parent)
{
    // The grid is in its section and the form before its cells come: a widget joining a
    // parent is styled again with all it holds, so each cell goes through that once, not once
    // for each box it is in.
    auto* grid = new AbilityCellsGrid;
    grid->setObjectName(QStringLiteral("abilityCells"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new EditSection(QStringLiteral("Ability scores"),
                                      QStringLiteral("Modifiers update after save."), grid));
    // Names and keys are paired by index, so abilityNames must keep the order of abilityKeys and
    // have an entry for each.
    for (qsizetype i = 0; i < abilityKeys.size(); ++i) {
        const QString key = abilityKeys.at(i);
        auto* cell = new QWidget;
        auto* column = new QVBoxLayout(cell);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* name = new TextLabel(abilityNames.at(i), TextRole::BodyMedium);
        name->setTextFont(roleFont(TypeRole::Label));
        column->addWidget(name);
        column->addSpacing(space::sm);
        // 10 is the fallback both here and where typed text is parsed below; keep the two alike,
        // or the field and the sheet could disagree.
        const int initial = storedWholeNumber(member(sheet.abilities(), key.toStdString()), 10);
        AppTextField* field = numberField({}, initial);
        field->setObjectName(QStringLiteral("field_") + key);
        column->addWidget(field);
        column->addSpacing(space::xs);
        auto* caption = new TextLabel(captionText(sheet, key), TextRole::LabelSmall);
        caption->setObjectName(QStringLiteral("caption_") + key);
        caption->setColorToken(&AppTokens::mutedForeground);
        column->addWidget(caption);
        m_captions.append(caption);
        // key is copied into the handler because it ends with this pass of the loop. The sheet is
        // written before changed() is called, so whatever that sets off finds the new score.
        connect(field, &AppTextField::textChanged, this, [this, key](const QString& text) {
            // this-> is needed because the constructor's parameter sheet hides the method of that
            // name.
            this->sheet().abilities()[key.toStdString()] = parseWholeNumber(text, 10, std::pair{1, 30});
            changed();
        });
        grid->addCell(cell);
    }
}

void AbilitiesEdit::refresh()
{
    // Caption i belongs to key i because the constructor appends the captions in the order of
    // abilityKeys.
    for (qsizetype i = 0; i < m_captions.size(); ++i)
        m_captions.at(i)->setText(captionText(sheet(), abilityKeys.at(i)));
}

} // namespace rurevuru

#include "moc_abilities_edit.cpp"
