#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace rurevuru {

class AppSelect;
class AppTextField;
class TextLabel;

namespace creator {

class ToggleChip;

// The controls the creator's steps are made of, named for tests by `name`.
AppTextField* lineField(const QString& label, const QString& name, const QString& hint = {});
// Asks for the number keyboard; takes any text (the sheet stores its number or a default),
// and says at the field when a number is past what the sheet can hold.
AppTextField* numberKeyboardField(const QString& label, const QString& name);
// Takes digits only, typed or pasted.
AppTextField* digitsField(const QString& label, const QString& name, bool required = false);
AppTextField* linesField(const QString& label, const QString& name, int minLines, int maxLines);

// Shows the text unless the field already holds it, so a caret and a selection survive.
void showText(AppTextField* field, const QString& text);

// A control with a muted note under it that wraps to the width it is given (the fields'
// own descriptions keep to one line).
QWidget* withNote(QWidget* control, const QString& note);

// A heading of a step (small title, semibold) with an optional muted note under it.
QWidget* stepHeading(const QString& title, const QString& note = {});

// Chips in lines that wrap, 8 apart, 4 between lines.
QWidget* chipWrap(const QList<ToggleChip*>& chips);
// Selects each chip whose key is in the set.
void showChips(const QList<ToggleChip*>& chips, const QStringList& selected);

// A drop-down over a list of names (each option's value is its name) that takes a new list
// only when it changed, so a thousands-long list costs nothing on other edits.
class NamePicker
{
public:
    explicit NamePicker(AppSelect* select) : m_select(select) {}

    AppSelect* select() const { return m_select; }
    void setNames(const QStringList& names);
    // A value no option matches shows the placeholder; none shows it too.
    void showValue(const std::optional<QString>& value);

private:
    AppSelect* m_select;
    QStringList m_names;
    bool m_filled = false;
};

AppSelect* namePicker(const QString& label, const QString& placeholder, const QString& name,
                      bool required = false);

} // namespace creator
} // namespace rurevuru
