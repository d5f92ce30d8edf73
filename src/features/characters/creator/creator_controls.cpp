/*
 * Small builders for the controls shared by the creator's steps, together with helpers that bring
 * existing controls in line with the form. The builders return widgets without a parent, so the
 * caller has to place them in a layout or give them one. The show helpers and NamePicker compare
 * or select against the given values, which lets a step refresh its controls in place instead of
 * building them again.
 */
#include "features/characters/creator/creator_controls.h"

#include "features/characters/creator/character_creator_screen_state.h"
#include "features/characters/creator/toggle_chip.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "ui/number_field_check.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"
#include "widgets/wrap_layout.h"

#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace rurevuru::creator {

AppTextField* lineField(const QString& label, const QString& name, const QString& hint)
{
    AppTextFieldOptions options;
    options.label = label;
    options.hint = hint;
    auto* field = new AppTextField(options);
    field->setObjectName(name);
    return field;
}

// Does not block any typing itself; the check runs on each text change. The field is both sender
// and context of the connection, so the connection ends with it.
AppTextField* numberKeyboardField(const QString& label, const QString& name)
{
    AppTextFieldOptions options;
    options.label = label;
    options.numeric = true;
    auto* field = new AppTextField(options);
    field->setObjectName(name);
    // The sheet keeps these as whole numbers of its own size: a number past that is said
    // at once, and Create refuses it rather than storing a default in its place.
    QObject::connect(field, &AppTextField::textChanged, field, [field] {
        checkNumberField(field, CharacterCreatorScreenState::kNumberMin,
                         CharacterCreatorScreenState::kNumberMax);
    });
    return field;
}

// For numbers without a sign: the pattern refuses a minus, blanks and letters, but lets the field
// be emptied.
AppTextField* digitsField(const QString& label, const QString& name, bool required)
{
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")));
    AppTextFieldOptions options;
    options.label = label;
    options.numeric = true;
    options.required = required;
    options.validator = digits;
    auto* field = new AppTextField(options);
    // The validator is made first because the options need it, so it has no parent until the field
    // exists. From here on the field deletes it.
    digits->setParent(field);
    field->setObjectName(name);
    return field;
}

AppTextField* linesField(const QString& label, const QString& name, int minLines, int maxLines)
{
    AppTextFieldOptions options;
    options.label = label;
    options.minLines = minLines;
    options.maxLines = maxLines;
    auto* field = new AppTextField(options);
    field->setObjectName(name);
    return field;
}

// Skips the write when the text already matches, so a refresh does not disturb the field the user
// is typing in.
void showText(AppTextField* field, const QString& text)
{
    if (field->text() != text)
        field->setText(text);
}

QWidget* withNote(QWidget* control, const QString& note)
{
    auto* box = new QWidget();
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::sm);
    // Adding the control to this layout moves it under the box, so callers place and delete the
    // box, not the control.
    column->addWidget(control);
    column->addWidget(captionText(note));
    return box;
}

QWidget* stepHeading(const QString& title, const QString& note)
{
    auto* box = new QWidget();
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xxs);
    auto* heading = new TextLabel(title, TextRole::TitleMedium);
    heading->setWordWrap(true);
    column->addWidget(heading);
    // An empty note adds no label, which avoids a blank line and its spacing under the heading.
    if (!note.isEmpty())
        column->addWidget(captionText(note));
    return box;
}

QWidget* chipWrap(const QList<ToggleChip*>& chips)
{
    auto* box = new QWidget();
    auto* wrap = new WrapLayout(box, space::md, space::xs);
    for (ToggleChip* chip : chips)
        wrap->addWidget(chip);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Narrower boxes need more rows of chips. This flag makes the parent layout ask for the height
    // that fits the actual width.
    policy.setHeightForWidth(true);
    box->setSizePolicy(policy);
    return box;
}

// Sets every chip, including those to be switched off, by looking for its key in the selected
// list.
void showChips(const QList<ToggleChip*>& chips, const QStringList& selected)
{
    for (ToggleChip* chip : chips)
        chip->setSelected(selected.contains(chip->key()));
}

void NamePicker::setNames(const QStringList& names)
{
    // The options are rebuilt only when the names differ. The m_filled flag lets the first call
    // through even if its list equals m_names, as with two empty lists.
    if (!m_filled || names != m_names) {
        QList<AppSelectOption> options;
        options.reserve(names.size());
        // The name serves as both the value and the label of an option, so showValue can select by
        // name.
        for (const QString& name : names)
            options.append({name, name});
        m_select->setOptions(options);
        m_names = names;
        m_filled = true;
    }
}

// No choice is shown as an invalid QVariant, which differs from an empty string. An unchanged
// value is not set again.
void NamePicker::showValue(const std::optional<QString>& value)
{
    const QVariant shown = value ? QVariant(*value) : QVariant();
    if (m_select->value() != shown)
        m_select->setValue(shown);
}

AppSelect* namePicker(const QString& label, const QString& placeholder, const QString& name, bool required)
{
    AppSelect::Options settings;
    settings.label = label;
    settings.placeholder = placeholder;
    settings.required = required;
    // Starts without options; NamePicker::setNames supplies them.
    auto* select = new AppSelect({}, settings);
    select->setObjectName(name);
    return select;
}

} // namespace rurevuru::creator
