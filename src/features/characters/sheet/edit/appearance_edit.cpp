/*
 * Builds the appearance section from a table: each row of kFields becomes a text field that starts
 * with the sheet's stored value and writes every edit back under the row's key. The fields are
 * collected first and then laid out together in one grid.
 */
#include "features/characters/sheet/edit/appearance_edit.h"

#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/edit/create_grid.h"
#include "features/characters/sheet/edit/edit_fields.h"
#include "features/characters/sheet/edit/edit_section.h"
#include "widgets/app_text_field.h"

#include <QBoxLayout>

namespace rurevuru {

namespace {

struct AppearanceField
{
    const char* key;
    const char* label;
    const char* hint;
};

// The key names both the entry in the appearance data and the field's object name, as in "eyes"
// and "field_eyes". The order here is the order in which the grid gets the fields.
constexpr AppearanceField kFields[] = {
    {"gender", "Gender", "e.g. woman, man, nonbinary"},
    {"pronouns", "Pronouns", "e.g. she/her, he/him, they/them"},
    {"age", "Age", ""},
    {"height", "Height", ""},
    {"weight", "Weight", ""},
    {"eyes", "Eyes", ""},
    {"skin", "Skin", ""},
    {"hair", "Hair", ""},
};

} // namespace

AppearanceEdit::AppearanceEdit(SheetData& sheet, std::function<void()> onChanged, QWidget* parent)
    : SheetEditForm(sheet, std::move(onChanged), parent)
{
    QList<QWidget*> fields;
    for (const AppearanceField& entry : kFields) {
        // Imported sheets may hold numbers here (an age of 30): shown as text, stored back as text.
        const QString initial = sheet::readText(sheet::at(sheet.appearance(), entry.key));
        AppTextField* field = textField(QLatin1String(entry.label), initial, QLatin1String(entry.hint));
        field->setObjectName(QStringLiteral("field_") + QLatin1String(entry.key));
        // Copying the pointer is enough, as it points to a string literal that lasts for the whole
        // run.
        const char* key = entry.key;
        connect(field, &AppTextField::textChanged, this, [this, key](const QString& text) {
            // Stored as typed, without trimming; a cleared field leaves an empty string under its
            // key.
            this->sheet().appearance()[key] = text.toStdString();
            changed();
        });
        fields.append(field);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* section = new EditSection(QStringLiteral("Appearance"), {}, new CreateGrid(fields));
    section->setObjectName(QStringLiteral("appearanceSection"));
    layout->addWidget(section);
}

} // namespace rurevuru

#include "moc_appearance_edit.cpp"
