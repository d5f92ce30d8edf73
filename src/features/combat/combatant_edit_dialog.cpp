/*
 * Builds the edit form for one combatant and shows it in an AppDialog. The fields are filled once
 * from the combatant and stay text: on Save they are checked against the sheet's number range,
 * then handed to onSaved as typed, so turning them into numbers and storing them is the caller's
 * part. The form makes its two buttons itself but leaves placing them to the dialog, which is why
 * open() has to wire both together.
 */
#include "features/combat/combatant_edit_dialog.h"

#include "theme/spacing.h"
#include "ui/number_field_check.h"
#include "widgets/app_button.h"
#include "widgets/app_check_item.h"
#include "widgets/app_dialog.h"
#include "widgets/app_dialog_result.h"
#include "widgets/app_text_field.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {
namespace {

// Connected only after the initial value is in, so a field is first checked when its text changes
// or on Save. The field is also the connection's context, so the captured pointer cannot outlive
// it.
AppTextField* numberField(const QString& label, std::int64_t value, const char* name)
{
    AppTextFieldOptions options;
    options.label = label;
    options.initialValue = QString::number(value);
    options.numeric = true;
    auto* field = new AppTextField(options);
    field->setObjectName(QLatin1String(name));
    QObject::connect(field, &AppTextField::textChanged, field,
                     [field] { checkNumberField(field, kSheetNumberMin, kSheetNumberMax); });
    return field;
}

QHBoxLayout* pair(QWidget* left, QWidget* right)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(space::md);
    row->addWidget(left, 1);
    row->addWidget(right, 1);
    return row;
}

} // namespace

CombatantEditDialog::CombatantEditDialog(const Combatant& combatant)
{
    setObjectName(QStringLiteral("combatantEditDialog"));
    AppTextFieldOptions nameOptions;
    nameOptions.label = QStringLiteral("Name");
    nameOptions.initialValue = combatant.name;
    m_name = new AppTextField(nameOptions);
    m_name->setObjectName(QStringLiteral("editCombatantName"));
    m_initiative = numberField(QStringLiteral("Init"), combatant.initiative, "editCombatantInitiative");
    m_ac = numberField(QStringLiteral("AC"), combatant.ac, "editCombatantAc");
    m_hp = numberField(QStringLiteral("HP"), combatant.hp, "editCombatantHp");
    m_maxHp = numberField(QStringLiteral("Max"), combatant.maxHp, "editCombatantMaxHp");
    m_hidden = new AppCheckItem(QStringLiteral("Hidden from players"), combatant.isHidden);
    m_hidden->setObjectName(QStringLiteral("editCombatantHidden"));
    // The value the item reports is fed back into it, so that texts() reads the new state from
    // value().
    connect(m_hidden, &AppCheckItem::changed, m_hidden, &AppCheckItem::setValue);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_name);
    column->addSpacing(space::mdLg);
    column->addLayout(pair(m_initiative, m_ac));
    column->addSpacing(space::mdLg);
    column->addLayout(pair(m_hp, m_maxHp));
    column->addSpacing(space::lg);
    column->addWidget(m_hidden);

    // Neither button joins the column above: open() passes both to the dialog as its actions.
    m_cancel = appButton(QStringLiteral("Cancel"), {.name = QStringLiteral("editCombatantCancel")});
    m_save = appButton(QStringLiteral("Save"),
                       {.variant = ButtonVariant::Filled, .name = QStringLiteral("editCombatantSave")});
}

CombatantEditTexts CombatantEditDialog::texts() const
{
    return {m_name->text(), m_initiative->text(), m_ac->text(),
            m_hp->text(),   m_maxHp->text(),      m_hidden->value()};
}

AppDialog* CombatantEditDialog::open(QWidget* context, const Combatant& combatant,
                                     std::function<void(const CombatantEditTexts&)> onSaved)
{
    auto* body = new CombatantEditDialog(combatant);
    AppDialog::Options options;
    options.actions = {body->m_cancel, body->m_save};
    auto* dialog = new AppDialog(QStringLiteral("Edit combatant"), body, kWidth, true, options);
    dialog->setObjectName(QStringLiteral("combatantEditAppDialog"));
    const AppDialogResult<CombatantEditTexts> result(
        dialog, context, [onSaved = std::move(onSaved)](std::optional<CombatantEditTexts> texts) {
            // Empty when the dialog closed without Save; onSaved then hears nothing.
            if (texts)
                onSaved(*texts);
        });
    // With the dialog as context, the handlers end with it and do not reach the form's fields
    // afterwards.
    connect(body->m_save, &QPushButton::clicked, dialog, [result, body] {
        // A number too large to keep stays in its field, which says so, and nothing is saved.
        bool fits = true;
        // The check stands left of &&, so it runs for each field even after one has failed. With
        // Init and HP both out of range, both are checked in the same click; the other way round,
        // the loop would skip HP.
        for (AppTextField* field : {body->m_initiative, body->m_ac, body->m_hp, body->m_maxHp})
            fits = checkNumberField(field, kSheetNumberMin, kSheetNumberMax) && fits;
        if (fits)
            result.accept(body->texts());
    });
    connect(body->m_cancel, &QPushButton::clicked, dialog, [result] { result.dismiss(); });
    dialog->open(context);
    return dialog;
}

} // namespace rurevuru

#include "moc_combatant_edit_dialog.cpp"
