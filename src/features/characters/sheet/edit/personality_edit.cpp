/*
 * Edits the personality texts and the list of languages, storing each change in the sheet before
 * reporting it. The texts are written under their own keys in the personality section, while the
 * languages are replaced as a whole list through setLanguages. The chips are a view of the sheet's
 * languages: syncChips builds them from the sheet, and a delete request on a chip comes back by
 * its text to removeLanguage, which stores a shorter list and syncs again.
 */
#include "features/characters/sheet/edit/personality_edit.h"

#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/dialogs/prompt_text.h"
#include "features/characters/sheet/edit/create_grid.h"
#include "features/characters/sheet/edit/edit_chip.h"
#include "features/characters/sheet/edit/edit_fields.h"
#include "features/characters/sheet/edit/edit_list_parts.h"
#include "features/characters/sheet/edit/edit_section.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "widgets/app_text_field.h"
#include "widgets/wrap_layout.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace rurevuru {

namespace {

// Pairs a key of the personality section with the label shown for it. The two may differ: "ideals"
// is labelled "Ideal", so neither can be derived from the other.
struct TextKey
{
    const char* key;
    const char* label;
};
constexpr TextKey kLongTexts[] = {
    {"traits", "Traits"}, {"ideals", "Ideal"}, {"bonds", "Bond"}, {"flaws", "Flaw"}};

AppTextField* personalityField(SheetData& sheet, const char* key, const QString& label, const QString& hint,
                               int minLines, int maxLines)
{
    AppTextFieldOptions options;
    options.label = label;
    options.hint = hint;
    options.initialValue = json::stringOr(json::member(sheet.personality(), key));
    // The smallest height is passed on only for a field that can grow: 3 and 6 set both limits,
    // while 1 and 1 for the accent set just the upper one and leave minLines at its default.
    if (maxLines > 1)
        options.minLines = minLines;
    options.maxLines = maxLines;
    auto* field = new AppTextField(options);
    field->setObjectName(QStringLiteral("field_") + QLatin1String(key));
    return field;
}

} // namespace

PersonalityEdit::PersonalityEdit(SheetData& sheet, std::function<void()> onChanged, QWidget* parent)
    : SheetEditForm(sheet, std::move(onChanged), parent)
{
    QList<QWidget*> longFields;
    for (const TextKey& entry : kLongTexts) {
        AppTextField* field = personalityField(sheet, entry.key, QLatin1String(entry.label), {}, 3, 6);
        // The handler captures this pointer and not the loop's entry. It refers to a string
        // literal, so it stays valid as long as the form does.
        const char* key = entry.key;
        connect(field, &AppTextField::textChanged, this, [this, key](const QString& text) {
            this->sheet().personality()[key] = text.toStdString();
            changed();
        });
        longFields.append(field);
    }
    AppTextField* accent =
        personalityField(sheet, "accent", QStringLiteral("Accent"),
                         QStringLiteral("e.g. Thick dwarven brogue, soft elven lilt"), 1, 1);
    connect(accent, &AppTextField::textChanged, this, [this](const QString& text) {
        this->sheet().personality()["accent"] = text.toStdString();
        changed();
    });

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CreateGrid(longFields));
    column->addSpacing(space::lgXl);
    column->addWidget(accent);
    column->addSpacing(space::lgXl);
    auto* captionRow = new QHBoxLayout;
    captionRow->setContentsMargins(0, 0, 0, 0);
    captionRow->addWidget(listCaption(QStringLiteral("Languages")), 1);
    QPushButton* add = addEntryButton(QStringLiteral("Add language"));
    add->setObjectName(QStringLiteral("addLanguage"));
    connect(add, &QPushButton::clicked, this, [this] { addLanguage(); });
    captionRow->addWidget(add);
    column->addLayout(captionRow);
    column->addSpacing(space::md);
    m_empty = emptyListLine(QStringLiteral("No languages yet."));
    m_empty->setObjectName(QStringLiteral("languagesEmpty"));
    column->addWidget(m_empty);
    m_chipBox = new QWidget;
    m_chipBox->setObjectName(QStringLiteral("languageChips"));
    m_chips = new WrapLayout(m_chipBox, space::md, space::md);
    m_chips->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_chipBox);
    // Comes after the empty line, the chip box and its layout have been made, because syncChips
    // uses all three.
    syncChips();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* section = new EditSection(QStringLiteral("Personality"), {}, body);
    section->setObjectName(QStringLiteral("personalitySection"));
    layout->addWidget(section);
}

// Reads the texts from the chips on show and not from the sheet, in the order of m_chipList.
QStringList PersonalityEdit::chipTexts() const
{
    QStringList texts;
    for (const EditChip* chip : m_chipList)
        texts.append(chip->text());
    return texts;
}

// Replaces the whole list. The sheet is written before syncChips, which reads the languages back
// from it, so the chips show what the sheet returns and not the list passed in.
void PersonalityEdit::setLanguages(const QStringList& languages)
{
    Json list = Json::array();
    for (const QString& language : languages)
        list.push_back(language.toStdString());
    // A key outside the sections: apply keeps it with the document so that it is saved.
    sheet().apply(Json{{"languages", list}});
    syncChips();
    changed();
}

// Hands the current languages and a function that makes one chip to syncEditChips. Each new chip
// is connected here, and its request carries the text, so removal does not depend on the chip's
// position. Afterwards either the empty line or the chip box is made visible, not both.
void PersonalityEdit::syncChips()
{
    syncEditChips(m_chipList, m_chips, sheet().languages(), [this](const QString& text) {
        auto* chip = new EditChip(text);
        chip->setObjectName(QStringLiteral("languageChip"));
        connect(chip, &EditChip::deleteRequested, this,
                [this](const QString& text) { removeLanguage(text); });
        return chip;
    });
    m_empty->setVisible(m_chipList.isEmpty());
    m_chipBox->setVisible(!m_chipList.isEmpty());
}

void PersonalityEdit::addLanguage()
{
    PromptTextOptions options;
    options.hint = QStringLiteral("Common");
    // The form may be destroyed before the prompt answers. The pointer is null then, and the
    // callback returns without touching the sheet.
    QPointer<PersonalityEdit> self(this);
    promptText(
        this, QStringLiteral("Add language"), QStringLiteral("Language"), QStringLiteral("Add language"),
        [self](std::optional<QString> language) {
            if (!self || !language)
                return;
            QStringList current = self->sheet().languages();
            // Letter case is ignored here: with "Common" in the list, an answer of "common"
            // changes nothing and reports nothing.
            if (current.contains(*language, Qt::CaseInsensitive))
                return;
            current.append(*language);
            self->setLanguages(current);
        },
        options);
}

// Matches the exact text, letter case included, and removes every equal entry: if the sheet holds
// "Elvish" twice, one request takes out both.
void PersonalityEdit::removeLanguage(const QString& text)
{
    QStringList current = sheet().languages();
    current.removeAll(text);
    setLanguages(current);
}

} // namespace rurevuru

#include "moc_personality_edit.cpp"
