/*
 * Edits the spellcasting ability, save DC, attack bonus, spell slots and the two lists of spell
 * names. The controls are made top down in stages: the ability grid and first slot levels in the
 * constructor, then the other levels, then the lists. The constructor runs through all the stages
 * itself unless the form is made in pieces, in which case the caller asks for them one by one
 * through makeNextPiece. Each edit writes to the sheet's spellcasting section at once and then
 * calls changed(). Slots and lists are read back from the sheet whenever they are needed, so the
 * widgets are never the source of the data.
 */
#include "features/characters/sheet/edit/spellcasting_edit.h"

#include "data/json/json_util.h"
#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/dialogs/prompt_text.h"
#include "features/characters/sheet/edit/create_grid.h"
#include "features/characters/sheet/edit/edit_chip.h"
#include "features/characters/sheet/edit/edit_fields.h"
#include "features/characters/sheet/edit/edit_list_parts.h"
#include "features/characters/sheet/edit/edit_section.h"
#include "rules/rules.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"
#include "widgets/wrap_layout.h"

#include <QBoxLayout>
#include <QPushButton>

namespace rurevuru {

using json::member;
using sheet::readInt;

namespace {

// Each of these texts is at once the key in the sheet's spellcasting section, the key in m_lists
// and the end of the widgets' object names. Changing one would leave lists already stored under
// the old key unread by setSpellList's counterpart.
const QString kCantrips = QStringLiteral("cantrips");
const QString kSpells = QStringLiteral("spells");

struct ListTexts
{
    QString caption;
    QString add;
    QString label;
    QString empty;
};

ListTexts textsFor(const QString& key)
{
    // Any key other than kCantrips counts as the spell list, the same rule as in labelsOf.
    if (key == kCantrips)
        return {QStringLiteral("Cantrips"), QStringLiteral("Add cantrip"), QStringLiteral("Cantrip"),
                QStringLiteral("No cantrips yet.")};
    return {QStringLiteral("Spells"), QStringLiteral("Add spell"), QStringLiteral("Spell"),
            QStringLiteral("No spells yet.")};
}

// The stored ability key when it is one of the six, else empty ("None").
QString shownAbility(const SheetData& sheet)
{
    // Spaces and case are ignored, so " INT " is shown as "int". This affects only what is shown;
    // the stored text stays until the user picks an ability.
    const QString key = sheet.spellAbility().trimmed().toLower();
    return abilityKeys.contains(key) ? key : QString();
}

} // namespace

SpellcastingEdit::SpellcastingEdit(SheetData& sheet, std::function<void()> onChanged, QWidget* parent,
                                   bool inPieces)
    : SheetEditForm(sheet, std::move(onChanged), parent)
{
    auto* body = new QWidget;
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(buildAbilityGrid());
    m_column->addSpacing(space::lgXl);
    m_column->addWidget(listCaption(QStringLiteral("Spell slots (max / used)")));
    m_column->addSpacing(space::md);
    m_column->addWidget(buildSlotBox());
    // The slot box must exist by now, since the rows are added to its layout. The first levels are
    // made here in both modes, and the loop below uses the same steps as a caller working in
    // pieces, so the finished form is the same either way.
    addSlotRows(kFirstSlotLevels);
    if (!inPieces) {
        while (!makeNextPiece().isEmpty()) {
        }
    }

    auto* section = new EditSection(QStringLiteral("Spellcasting"), QString(), body);
    section->setObjectName(QStringLiteral("spellcastingSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(section);
}

// Eighteen slot fields, the lists and the ability together took twice a turn's share to
// make, and as much again to style: the slots come in two pieces, the lists in a third.
QList<QWidget*> SpellcastingEdit::makeNextPiece()
{
    // Slots must come before lists because each stage adds to the end of the column or slot box.
    // An empty result means that the form is whole, so no stage may return one early.
    if (m_slotLevelsMade < kSlotLevels)
        return addSlotRows(kSlotLevels);
    if (m_whole)
        return {};
    m_whole = true;
    return addLists();
}

QWidget* SpellcastingEdit::buildAbilityGrid()
{
    // "None" has an empty value, which is also what shownAbility returns for a missing or unknown
    // ability, so such a sheet starts on this option.
    QList<AppSelectOption> options = {{QString(), QStringLiteral("None")}};
    for (int i = 0; i < abilityKeys.size(); ++i)
        options.append({abilityKeys.at(i), abilityNames.at(i) + QStringLiteral(" (") +
                                               abilityKeys.at(i).toUpper() + QLatin1Char(')')});
    AppSelect::Options settings;
    settings.label = QStringLiteral("Spellcasting ability");
    settings.value = shownAbility(sheet());
    m_ability = new AppSelect(options, settings);
    m_ability->setObjectName(QStringLiteral("field_ability"));
    connect(m_ability, &AppSelect::changed, this, [this](const QVariant& value) {
        // An invalid value is treated as "None", and an empty text is then stored as the ability.
        const QString key = value.isValid() ? value.toString() : QString();
        sheet().spellcasting()["ability"] = key.toStdString();
        m_ability->setValue(key);
        changed();
    });

    const Json& spellcasting = sheet().spellcasting();
    auto* dc = numberField(QStringLiteral("Spell save DC"),
                           storedWholeNumber(member(spellcasting, "save_dc"), sheet().spellDc()));
    dc->setObjectName(QStringLiteral("field_save_dc"));
    // Connected only after the field has its starting number, so filling it in is not taken for an
    // edit and nothing is stored until the user types.
    connect(dc, &AppTextField::textChanged, this, [this](const QString& text) {
        sheet().spellcasting()["save_dc"] = parseWholeNumber(text, 0);
        changed();
    });
    auto* attack =
        numberField(QStringLiteral("Spell attack bonus"),
                    storedWholeNumber(member(spellcasting, "attack_bonus"), sheet().spellAtk()), true);
    attack->setObjectName(QStringLiteral("field_attack_bonus"));
    connect(attack, &AppTextField::textChanged, this, [this](const QString& text) {
        sheet().spellcasting()["attack_bonus"] = parseWholeNumber(text, 0);
        changed();
    });
    return new CreateGrid({m_ability, dc, attack});
}

QWidget* SpellcastingEdit::buildSlotBox()
{
    m_slotBox = new QWidget;
    m_slotBox->setObjectName(QStringLiteral("slotRows"));
    auto* wrap = new WrapLayout(m_slotBox, space::md, space::md);
    wrap->setContentsMargins(0, 0, 0, 0);
    return m_slotBox;
}

// Makes the rows after those already there, up to and including level last. With three levels made
// and last 5 it adds L4 and L5; with last 3 it adds none and returns an empty list.
QList<QWidget*> SpellcastingEdit::addSlotRows(int last)
{
    QList<QWidget*> rows;
    // The range applies to numbers as they are typed. Stored numbers are passed to the fields
    // without it.
    const std::pair<int, int> clamp{0, kSlotLimit};
    while (m_slotLevelsMade < last) {
        // Raised before use, so levels count from 1 and the member always holds the last level
        // made.
        const int level = ++m_slotLevelsMade;
        const SpellSlot current = slotRow(level);
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("slotRow_%1").arg(level));
        row->setFixedWidth(kSlotRowWidth);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        auto* label = new TextLabel(QStringLiteral("L%1").arg(level), TextRole::LabelMedium);
        label->setTextFont(roleFont(TypeRole::CaptionStrong));
        label->setColorToken(&AppTokens::mutedForeground);
        label->setFixedWidth(28);
        line->addWidget(label, 0, Qt::AlignVCenter);
        auto* maximum = numberField(QString(), current.max);
        maximum->setObjectName(QStringLiteral("slotMax_%1").arg(level));
        auto* used = numberField(QString(), current.used);
        used->setObjectName(QStringLiteral("slotUsed_%1").arg(level));
        line->addWidget(maximum, 1);
        line->addSpacing(space::xs);
        line->addWidget(used, 1);
        // Each field passes only its own number; std::nullopt tells setSlot to keep the other one
        // as stored.
        connect(maximum, &AppTextField::textChanged, this, [this, level, clamp](const QString& text) {
            setSlot(level, parseWholeNumber(text, 0, clamp), std::nullopt);
        });
        connect(used, &AppTextField::textChanged, this, [this, level, clamp](const QString& text) {
            setSlot(level, std::nullopt, parseWholeNumber(text, 0, clamp));
        });
        m_slotBox->layout()->addWidget(row);
        rows.append(row);
    }
    return rows;
}

// Adds to the same column the constructor began, so the lists land below the slots even when the
// form is already on screen. The widgets are collected in the order they appear, as makeNextPiece
// has to return them top down.
QList<QWidget*> SpellcastingEdit::addLists()
{
    QList<QWidget*> made;
    auto* hint = emptyListLine(QStringLiteral("Left value is maximum slots; right is used."));
    m_column->addSpacing(space::xs);
    m_column->addWidget(hint);
    m_column->addSpacing(space::xl);
    made.append(hint);
    made.append(addListBlock(m_column, kCantrips));
    m_column->addSpacing(space::xl);
    made.append(addListBlock(m_column, kSpells));
    return made;
}

QList<QWidget*> SpellcastingEdit::addListBlock(QVBoxLayout* column, const QString& key)
{
    const ListTexts texts = textsFor(key);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    TextLabel* caption = listCaption(texts.caption);
    header->addWidget(caption, 1);
    QPushButton* add = addEntryButton(texts.add);
    add->setObjectName(QStringLiteral("add_") + key);
    connect(add, &QPushButton::clicked, this, [this, key] { promptAdd(key); });
    header->addWidget(add);
    column->addLayout(header);
    column->addSpacing(space::md);

    ChipList list;
    list.box = new QWidget;
    list.box->setObjectName(QStringLiteral("chips_") + key);
    auto* wrap = new WrapLayout(list.box, space::md, space::md);
    wrap->setContentsMargins(0, 0, 0, 0);
    list.empty = emptyListLine(texts.empty);
    list.empty->setObjectName(QStringLiteral("empty_") + key);
    column->addWidget(list.box);
    column->addWidget(list.empty);
    // Must come before showChips, which looks the list up by key and uses its box and empty line.
    // Looked up too early, m_lists would supply a blank entry without widgets.
    m_lists.insert(key, list);
    showChips(key);
    return {caption, add, list.box, list.empty};
}

void SpellcastingEdit::showChips(const QString& key)
{
    ChipList& list = m_lists[key];
    // The labels come from the sheet, so any write has to be done before this is called.
    const QStringList labels = labelsOf(key);
    syncEditChips(list.chips, list.box->layout(), labels, [this, &list, key](const QString& label) {
        auto* chip = new EditChip(label, list.box);
        connect(chip, &EditChip::deleteRequested, this, [this, key](const QString& text) {
            QStringList kept = labelsOf(key);
            // A chip is known only by its text, so deleting one removes every entry with that
            // text: "Light", "Light", "Mending" becomes just "Mending".
            kept.removeAll(text);
            setSpellList(key, kept);
        });
        return chip;
    });
    // Exactly one of the two is meant to show: the chips when there are labels, the "none yet"
    // line when there are not.
    list.box->setVisible(!labels.isEmpty());
    list.empty->setVisible(labels.isEmpty());
}

QStringList SpellcastingEdit::labelsOf(const QString& key) const
{
    return key == kCantrips ? sheet().knownCantrips() : sheet().knownSpells();
}

void SpellcastingEdit::promptAdd(const QString& key)
{
    const ListTexts texts = textsFor(key);
    // The list is read when the dialog answers, not when it opens, so changes made in between are
    // kept. No text means nothing is added; a new name goes at the end.
    promptText(this, texts.add, texts.label, texts.add, [this, key](std::optional<QString> text) {
        if (!text)
            return;
        QStringList labels = labelsOf(key);
        labels.append(*text);
        setSpellList(key, labels);
    });
}

// Reads two stored shapes. Level 3 as {"max": 4, "used": 1} under "slots", or as a plain 4 there
// with a 1 under "slots_used", both give 4 and 1. If "slots" is not an object, a default SpellSlot
// is returned.
SpellSlot SpellcastingEdit::slotRow(int level) const
{
    Json& spellcasting = sheet().spellcasting();
    const Json& stored = member(spellcasting, "slots");
    if (!stored.is_object())
        return {};
    // Object keys are always text, so the level's text key is also where a number would go.
    const std::string key = std::to_string(level);
    const Json& entry = member(stored, key);
    if (entry.is_object())
        return {readInt(member(entry, "max"), 0), readInt(member(entry, "used"), 0)};
    const Json& used = member(spellcasting, "slots_used");
    return {readInt(entry, 0), used.is_object() ? readInt(member(used, key), 0) : 0};
}

void SpellcastingEdit::setSlot(int level, std::optional<int> maximum, std::optional<int> used)
{
    // The map must be an object before a text key is used on it below. The current slot is then
    // read before the entry is overwritten, as it supplies the number that was not passed.
    ensureSlotsMap();
    const SpellSlot current = slotRow(level);
    // Always stores the object shape. If level 3 was a plain 4 with 1 under "slots_used", typing 2
    // as used stores max 4 and used 2; "slots_used" is left alone but no longer read for that
    // level.
    sheet().spellcasting()["slots"][std::to_string(level)] =
        Json{{"max", maximum.value_or(current.max)}, {"used", used.value_or(current.used)}};
    changed();
}

void SpellcastingEdit::ensureSlotsMap()
{
    Json& spellcasting = sheet().spellcasting();
    // Replaces anything that is not an object, a missing entry included, with an empty one. An
    // existing object keeps its levels.
    if (!member(spellcasting, "slots").is_object())
        spellcasting["slots"] = Json::object();
}

// Replaces the whole list under its key, then redraws and reports. The write comes first because
// showChips reads the labels back from the sheet.
void SpellcastingEdit::setSpellList(const QString& key, const QStringList& labels)
{
    Json list = Json::array();
    for (const QString& label : labels)
        list.push_back(label.toStdString());
    sheet().spellcasting()[key.toStdString()] = std::move(list);
    showChips(key);
    changed();
}

} // namespace rurevuru

#include "moc_spellcasting_edit.cpp"
