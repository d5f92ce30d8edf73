/*
 * Shows two multi-line fields side by side and writes each text change straight into the sheet.
 * The fields are filled once, when the form is made; after that data flows only from field to
 * sheet, and each write is followed by changed().
 */
#include "features/characters/sheet/edit/story_edit.h"

#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/edit/edit_list_parts.h"
#include "features/characters/sheet/edit/edit_section.h"
#include "features/characters/sheet/two_col.h"
#include "widgets/app_text_field.h"

#include <QBoxLayout>

namespace rurevuru {

StoryEdit::StoryEdit(SheetData& sheet, std::function<void()> onChanged, QWidget* parent)
    : SheetEditForm(sheet, std::move(onChanged), parent)
{
    AppTextField* allies = multiLineField(QStringLiteral("Allies"), sheet.alliesText(), 5, 10);
    allies->setObjectName(QStringLiteral("field_allies"));
    // Connected after the field has its starting text, so filling it doesn't count as an edit.
    connect(allies, &AppTextField::textChanged, this, [this](const QString& text) {
        // The constructor's parameter hides the sheet() accessor, hence this->. The same text goes
        // to two places on each edit, so the copies can't drift apart.
        this->sheet().appearance()["description"] = text.toStdString();
        // The top-level copy is a key outside the sections: apply keeps it so that it is saved.
        this->sheet().apply(Json{{"allies", text.toStdString()}});
        changed();
    });
    AppTextField* backstory = multiLineField(QStringLiteral("Backstory"),
                                             json::stringOr(json::member(sheet.story(), "text")), 5, 10);
    backstory->setObjectName(QStringLiteral("field_backstory"));
    connect(backstory, &AppTextField::textChanged, this, [this](const QString& text) {
        this->sheet().story()["text"] = text.toStdString();
        changed();
    });
    auto* left = new EditSection(QStringLiteral("Allies & organizations"), {}, allies);
    left->setObjectName(QStringLiteral("alliesSection"));
    auto* right = new EditSection(QStringLiteral("Backstory"), {}, backstory);
    right->setObjectName(QStringLiteral("backstorySection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TwoCol(left, right));
}

} // namespace rurevuru

#include "moc_story_edit.cpp"
