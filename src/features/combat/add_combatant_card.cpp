/*
 * Builds a form of a name, three number fields and a check item, and passes on what was typed as
 * plain strings. Pressing "Add" checks the three numbers and emits addRequested with the result of
 * input() only if all of them pass; the name is not checked here. The form does not empty itself
 * after that: clearAfterAdd is a separate call, so a listener that turns the foe down can leave
 * the typed values standing.
 */
#include "features/combat/add_combatant_card.h"

#include "theme/spacing.h"
#include "ui/number_field_check.h"
#include "widgets/app_button.h"
#include "widgets/app_check_item.h"
#include "widgets/app_text_field.h"
#include "widgets/section_card.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

AddCombatantCard::AddCombatantCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("addCombatantCard"));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    column->setSpacing(0);
    AppTextFieldOptions nameOptions;
    nameOptions.label = QStringLiteral("Name");
    nameOptions.hint = QStringLiteral("Goblin");
    m_name = new AppTextField(nameOptions);
    m_name->setObjectName(QStringLiteral("foeName"));
    // Makes the three number fields alike, each checked against the same range on every change of
    // its text as well as on "Add".
    const auto numberField = [](const QString& label, const QString& hint, const QString& initial,
                                const char* name) {
        AppTextFieldOptions options;
        options.label = label;
        options.hint = hint;
        options.initialValue = initial;
        options.numeric = true;
        auto* field = new AppTextField(options);
        field->setObjectName(QLatin1String(name));
        // The field is both sender and context, so the connection, and the pointer the lambda
        // holds, end with it.
        QObject::connect(field, &AppTextField::textChanged, field,
                         [field] { checkNumberField(field, kSheetNumberMin, kSheetNumberMax); });
        return field;
    };
    m_initiative = numberField(QStringLiteral("Init"), QStringLiteral("auto"), QString(), "foeInitiative");
    // AC and HP start with real values, 12 and 7, while the initiative starts empty and shows
    // "auto" only as a hint.
    m_ac = numberField(QStringLiteral("AC"), QStringLiteral("12"), QStringLiteral("12"), "foeAc");
    m_hp = numberField(QStringLiteral("HP"), QStringLiteral("7"), QStringLiteral("7"), "foeHp");
    auto* numbers = new QHBoxLayout;
    numbers->setSpacing(space::md);
    // Held at the top: a message under one field makes it taller without moving the
    // others' inputs out of line.
    for (AppTextField* field : {m_initiative, m_ac, m_hp})
        numbers->addWidget(field, 1, Qt::AlignTop);
    m_hidden = new AppCheckItem(QStringLiteral("Hidden from players"), false);
    m_hidden->setObjectName(QStringLiteral("foeHidden"));
    // The value the item reports is set back on it, which is where input() reads it from.
    connect(m_hidden, &AppCheckItem::changed, m_hidden, &AppCheckItem::setValue);
    QPushButton* add =
        appButton(QStringLiteral("Add"), {.variant = ButtonVariant::Filled, .icon = IconId("plus")});
    add->setObjectName(QStringLiteral("foeAdd"));
    connect(add, &QPushButton::clicked, this, [this] {
        // A number too large to keep is said at its field; no foe is added in its place.
        bool fits = true;
        // The check stands before the && so that it runs for each field: with the two sides
        // swapped, a bad initiative would leave AC and HP unchecked and their messages out of
        // date.
        for (AppTextField* field : {m_initiative, m_ac, m_hp})
            fits = checkNumberField(field, kSheetNumberMin, kSheetNumberMax) && fits;
        if (fits)
            emit addRequested(input());
    });

    column->addWidget(m_name);
    column->addSpacing(space::mdLg);
    column->addLayout(numbers);
    column->addSpacing(space::lg);
    column->addWidget(m_hidden);
    column->addSpacing(space::lg);
    // Aligned left, the button keeps its own width instead of filling the column.
    column->addWidget(add, 0, Qt::AlignLeft);

    auto* card =
        new SectionCard(QStringLiteral("Add combatant"),
                        QStringLiteral("Custom foe or monster. Initiative rolls a d20 if left blank."), body);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
}

CustomFoeInput AddCombatantCard::input() const
{
    // Filled by position, in the order CustomFoeInput declares its members; four of them are
    // strings, so AC and HP could be swapped without a compile error.
    return {m_name->text(), m_initiative->text(), m_ac->text(), m_hp->text(), m_hidden->value()};
}

// After a foe with AC 15 and HP 7 the form still holds 15 and 7, whatever initiative it had.
void AddCombatantCard::clearAfterAdd()
{
    m_name->setText(QString());
    m_initiative->setText(QString());
    m_hidden->setValue(false);
}

} // namespace rurevuru

#include "moc_add_combatant_card.cpp"
