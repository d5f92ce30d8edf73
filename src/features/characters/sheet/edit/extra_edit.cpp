/*
 * Builds a form of two multi-line fields side by side, each filled with the text the sheet holds
 * when the form is made. Both handlers write the typed text to the sheet and then call changed(),
 * so the form keeps no copy of its own that would have to be saved later.
 */
#include "features/characters/sheet/edit/extra_edit.h"

#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/edit/edit_list_parts.h"
#include "features/characters/sheet/edit/edit_section.h"
#include "features/characters/sheet/two_col.h"
#include "widgets/app_text_field.h"

#include <QBoxLayout>

namespace rurevuru {

ExtraEdit::ExtraEdit(SheetData& sheet, std::function<void()> onChanged, QWidget* parent)
    : SheetEditForm(sheet, std::move(onChanged), parent)
{
    AppTextField* features =
        multiLineField(QStringLiteral("Additional features"), sheet.additionalFeaturesText(), 5, 10);
    features->setObjectName(QStringLiteral("field_additional_features"));
    // The handler has to write this->sheet() because the constructor's parameter named sheet hides
    // the method. The text is stored before changed() runs, so code reacting to the change already
    // finds the new value.
    connect(features, &AppTextField::textChanged, this, [this](const QString& text) {
        this->sheet().extra()["text"] = text.toStdString();
        changed();
    });
    AppTextField* treasure = multiLineField(QStringLiteral("Treasure"), sheet.treasureText(), 5, 10);
    treasure->setObjectName(QStringLiteral("field_treasure"));
    connect(treasure, &AppTextField::textChanged, this, [this](const QString& text) {
        // A key outside the sections: apply keeps it with the document so that it is saved.
        this->sheet().apply(Json{{"treasure", text.toStdString()}});
        changed();
    });
    auto* left = new EditSection(QStringLiteral("Additional features"), {}, features);
    left->setObjectName(QStringLiteral("additionalFeaturesSection"));
    auto* right = new EditSection(QStringLiteral("Treasure"), {}, treasure);
    right->setObjectName(QStringLiteral("treasureSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TwoCol(left, right));
}

} // namespace rurevuru

#include "moc_extra_edit.cpp"
