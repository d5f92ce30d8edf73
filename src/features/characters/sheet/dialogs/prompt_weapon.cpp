/*
 * Lays out three text fields in a column and opens them through openPrompt, which supplies the
 * buttons and calls back when the dialog finishes. The callback trims the texts and builds the
 * JSON object of the new attack, or answers with nothing.
 */
#include "features/characters/sheet/dialogs/prompt_weapon.h"

#include "data/json/json_util.h"
#include "features/characters/sheet/dialogs/prompt_text.h"
#include "features/characters/sheet/edit/edit_fields.h"
#include "widgets/app_text_field.h"

#include <QBoxLayout>
#include <QPointer>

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
    // The field starts empty; "+5" is only its hint, so it is not sent when the user leaves the
    // field alone. The same goes for the damage example below.
    AppTextField* attack = textField(QStringLiteral("Attack bonus"), {}, QStringLiteral("+5"));
    attack->setObjectName(QStringLiteral("weaponAttack"));
    AppTextField* damage = textField(QStringLiteral("Damage / type"), {}, QStringLiteral("1d8+3 slashing"));
    damage->setObjectName(QStringLiteral("weaponDamage"));
    column->addWidget(name);
    column->addWidget(attack);
    column->addWidget(damage);

    PromptFrame frame;
    frame.title = QStringLiteral("Add weapon");
    frame.confirmLabel = QStringLiteral("Add weapon");
    frame.closeButton = false;
    frame.dialogName = QStringLiteral("weaponDialog");
    // The callback may run when the fields are already gone with their dialog. Guarded pointers
    // let it notice that instead of reading a destroyed widget.
    QPointer<AppTextField> nameInput(name);
    QPointer<AppTextField> attackInput(attack);
    QPointer<AppTextField> damageInput(damage);
    return openPrompt(context, content, kContentWidth, frame,
                      [nameInput, attackInput, damageInput, done = std::move(done)](bool confirmed) {
                          const auto read = [](const QPointer<AppTextField>& field) {
                              return field ? field->text().trimmed() : QString();
                          };
                          const QString nameText = read(nameInput);
                          // Only the name decides: when it is blank, the attack and damage texts
                          // are dropped even if they were filled in.
                          if (!confirmed || nameText.isEmpty()) {
                              done(std::nullopt);
                              return;
                          }
                          // All three keys are written each time. A name of "Club" alone gives
                          // "Club" for name and empty strings for attack and damage, not missing
                          // keys.
                          done(Json{{"name", nameText.toStdString()},
                                    {"attack", read(attackInput).toStdString()},
                                    {"damage", read(damageInput).toStdString()}});
                      });
}

} // namespace rurevuru
