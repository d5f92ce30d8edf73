/*
 * Builds a small form dialog for a new weapon, opens it over the given widget and returns without
 * waiting for an answer. Both buttons close the dialog, and a shared flag records whether the
 * confirm button was the one used. The finished handler then reads the fields and calls done once,
 * with a JSON object of three strings or with nullopt.
 */
#include "features/characters/prompt_weapon.h"

#include "data/json_util.h"
#include "features/characters/edit_fields.h"
#include "theme/button_style.h"
#include "widgets/app_dialog.h"
#include "widgets/app_text_field.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace rurevuru {

namespace {
constexpr int kContentWidth = 420;
constexpr int kFieldGap = 12;
} // namespace

AppDialog* promptWeapon(QWidget* context, std::function<void(std::optional<Json>)> done)
{
    auto* content = new QWidget;
    content->setFixedWidth(kContentWidth);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kFieldGap);
    AppTextFieldOptions nameOptions;
    nameOptions.label = QStringLiteral("Name");
    nameOptions.required = true;
    nameOptions.autofocus = true;
    auto* name = new AppTextField(nameOptions);
    name->setObjectName(QStringLiteral("weaponName"));
    AppTextField* attack = textField(QStringLiteral("Attack bonus"), {}, QStringLiteral("+5"));
    attack->setObjectName(QStringLiteral("weaponAttack"));
    AppTextField* damage = textField(QStringLiteral("Damage / type"), {}, QStringLiteral("1d8+3 slashing"));
    damage->setObjectName(QStringLiteral("weaponDamage"));
    column->addWidget(name);
    column->addWidget(attack);
    column->addWidget(damage);

    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("promptCancel"));
    setButtonVariant(cancel, ButtonVariant::Outlined);
    auto* confirm = new QPushButton(QStringLiteral("Add weapon"));
    confirm->setObjectName(QStringLiteral("promptConfirm"));
    setButtonVariant(confirm, ButtonVariant::Filled);

    AppDialog::Options options;
    options.actions = {cancel, confirm};
    options.closeButton = false;
    // The padding on both sides is added to the dialog's width, so the content keeps its full 420
    // pixels.
    auto* dialog = new AppDialog(QStringLiteral("Add weapon"), content,
                                 kContentWidth + 2 * AppDialog::kPadding, true, options);
    dialog->setObjectName(QStringLiteral("weaponDialog"));

    // Both buttons close through the same call, so this flag is what tells them apart afterwards.
    // It is shared because the click handler sets it and the finished handler reads it.
    auto confirmed = std::make_shared<bool>(false);
    QPointer<AppDialog> guard(dialog);
    QObject::connect(cancel, &QPushButton::clicked, dialog, [guard] {
        if (guard)
            guard->closeDialog();
    });
    QObject::connect(confirm, &QPushButton::clicked, dialog, [guard, confirmed] {
        *confirmed = true;
        if (guard)
            guard->closeDialog();
    });
    QPointer<QWidget> owner(context);
    QPointer<AppTextField> nameInput(name);
    QPointer<AppTextField> attackInput(attack);
    QPointer<AppTextField> damageInput(damage);
    QObject::connect(
        dialog, &AppDialog::finished, dialog,
        [owner, nameInput, attackInput, damageInput, confirmed, done = std::move(done)](bool dismissed) {
            // A field already destroyed reads as empty text, so a lost name field ends in nullopt
            // instead of a dangling access.
            const auto read = [](const QPointer<AppTextField>& field) {
                return field ? field->text().trimmed() : QString();
            };
            const QString nameText = read(nameInput);
            const QString attackText = read(attackInput);
            const QString damageText = read(damageInput);
            // Once the context widget is gone done is not called at all, not even with nullopt,
            // because its captures may refer to that widget.
            if (!owner)
                return;
            // A name of only spaces is trimmed to nothing and counts as no weapon. Attack and
            // damage may be blank and are then passed on as empty strings.
            if (!*confirmed || dismissed || nameText.isEmpty()) {
                done(std::nullopt);
                return;
            }
            done(Json{{"name", nameText.toStdString()},
                      {"attack", attackText.toStdString()},
                      {"damage", damageText.toStdString()}});
        });
    dialog->open(context);
    return dialog;
}

} // namespace rurevuru
