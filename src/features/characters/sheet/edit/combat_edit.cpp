/*
 * Builds the combat fields and writes each edit straight into the sheet's combat data. Number
 * fields are described in two lists, before and after the hit dice text, and addNumber turns each
 * description into a field, an object name and a connection. An edit is parsed, stored under its
 * key and then reported through changed. refresh rebuilds the subtitle, which depends on the dex
 * modifier as well as on the stored initiative.
 */
#include "features/characters/sheet/edit/combat_edit.h"

#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/edit/create_grid.h"
#include "features/characters/sheet/edit/edit_fields.h"
#include "features/characters/sheet/edit/edit_section.h"
#include "rules/rules.h"
#include "widgets/app_text_field.h"

#include <QBoxLayout>

namespace rurevuru {

using json::member;
using json::stringOr;

namespace {

using Clamp = std::optional<std::pair<int, int>>;

// The stored initiative is a bonus on top of the modifier: with a dex modifier of 2 and a stored
// 1, the text names 2 and then 3.
QString subtitleText(SheetData& sheet)
{
    const int dex = sheet.mod(QStringLiteral("dex"));
    const int bonus = storedWholeNumber(member(sheet.combat(), "initiative"), 0);
    return QStringLiteral("HP, AC, speed, initiative (0 uses DEX ") + signedNumber(dex) +
           QStringLiteral(" \u2192 ") + signedNumber(dex + bonus) + QStringLiteral(").");
}

} // namespace

CombatEdit::CombatEdit(SheetData& sheet, std::function<void()> onChanged, QWidget* parent)
    : SheetEditForm(sheet, std::move(onChanged), parent)
{
    struct NumberKey
    {
        QString label;
        const char* key;
        int initial;
        // A function and not a number, because it is asked at each edit: an emptied hit dice pool
        // takes the level the sheet has at that moment.
        std::function<int()> fallback;
        Clamp clamp;
        bool takesSign = false;
        QString description;
    };
    const Json& combat = sheet.combat();
    const auto constant = [](int value) { return [value] { return value; }; };
    const QList<NumberKey> before = {
        {QStringLiteral("Armor class"), "ac", sheet.ac(), constant(10), {}, false, {}},
        {QStringLiteral("Initiative"),
         "initiative",
         storedWholeNumber(member(combat, "initiative"), 0),
         constant(0),
         {},
         true,
         {}},
        {QStringLiteral("Speed"), "speed", sheet.speed(), constant(30), {}, false, {}},
        {QStringLiteral("HP max"), "max_hp", sheet.maxHp(), constant(1), std::pair{1, 9999}, false, {}},
        {QStringLiteral("Current HP"), "hp", sheet.hp(), constant(0), std::pair{0, 9999}, false, {}},
        {QStringLiteral("Temporary HP"),
         "temp_hp",
         sheet.tempHp(),
         constant(0),
         std::pair{0, 9999},
         false,
         {}},
    };
    const QList<NumberKey> after = {
        {QStringLiteral("Hit dice pool"),
         "hit_dice_max",
         sheet.hitDiceMax(),
         [this] { return this->sheet().level(); },
         {},
         false,
         QStringLiteral("Total dice available (usually your level).")},
        {QStringLiteral("Hit dice used"), "hit_dice_used", sheet.hitDiceUsed(), constant(0), {}, false, {}},
        {QStringLiteral("Death successes"),
         "death_success",
         storedWholeNumber(member(combat, "death_success"), 0),
         constant(0),
         std::pair{0, 3},
         false,
         {}},
        {QStringLiteral("Death failures"),
         "death_fail",
         storedWholeNumber(member(combat, "death_fail"), 0),
         constant(0),
         std::pair{0, 3},
         false,
         {}},
    };
    QList<QWidget*> fields;
    const auto addNumber = [this, &fields](const NumberKey& number) {
        AppTextField* field = numberField(number.label, number.initial, number.takesSign, number.description);
        field->setObjectName(QStringLiteral("field_") + QString::fromLatin1(number.key));
        // The description is captured by value because both lists end with the constructor while
        // the connection lives on. Connecting after the field is made keeps its initial value from
        // counting as an edit.
        connect(field, &AppTextField::textChanged, this, [this, number](const QString& text) {
            // Runs at each change of the text, so half-typed input is stored too: a lone minus in
            // initiative gives the fallback 0, and 7 death successes are stored as 3. The field's
            // own text is not rewritten here.
            this->sheet().combat()[number.key] = parseWholeNumber(text, number.fallback(), number.clamp);
            changed();
        });
        fields.append(field);
    };
    for (const NumberKey& number : before)
        addNumber(number);
    AppTextField* dice =
        textField(QStringLiteral("Hit dice"), sheet.hitDiceType(), QStringLiteral("e.g. 5d8"));
    dice->setObjectName(QStringLiteral("field_hit_dice"));
    connect(dice, &AppTextField::textChanged, this, [this](const QString& text) {
        // Kept as typed, with no check of its form.
        this->sheet().combat()["hit_dice"] = text.toStdString();
        changed();
    });
    fields.append(dice);
    for (const NumberKey& number : after)
        addNumber(number);

    m_section = new EditSection(QStringLiteral("Combat"), subtitleText(sheet), new CreateGrid(fields));
    m_section->setObjectName(QStringLiteral("combatSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_section);
}

void CombatEdit::refresh()
{
    // The fields are left alone, so text being typed is not disturbed.
    m_section->setDescription(subtitleText(sheet()));
}

} // namespace rurevuru

#include "moc_combat_edit.cpp"
