/*
 * Builds the edit form of an NPC card one part at a time and moves values between its widgets and
 * NpcFormValues. Text fields are registered in m_slots with an accessor to their place in the
 * values, so filling, refreshing and reading back are loops over that list, while the campaign
 * select stands outside it and is handled separately. m_filled keeps the values last taken from
 * the card, and a field whose text differs from them counts as changed by the user. The buttons
 * only raise signals; writing to the store is left to the screen.
 */
#include "features/npcs/npc_edit_form.h"

#include "features/npcs/ability_grid_layout.h"
#include "theme/spacing.h"
#include "ui/number_field_check.h"
#include "ui/text_field_checks.h"
#include "widgets/app_button.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"
#include "widgets/section_card.h"
#include "widgets/tab_chain.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

namespace rurevuru {

namespace {

// A page card whose body brings its padding.
SectionCard* card(const QString& title, const QString& description, QLayout* content, const QString& name)
{
    // The fields are made without a parent; installing the layout makes body the parent of the
    // layout and of the widgets in it.
    auto* body = new QWidget;
    body->setLayout(content);
    content->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    auto* section = new SectionCard(title, description, body);
    section->setObjectName(name);
    return section;
}

// Fields side by side in equal shares.
QHBoxLayout* row(std::initializer_list<QWidget*> fields)
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(space::xl);
    // Only a vertical alignment is given, so a field still fills the width of its share but keeps
    // its own height at the top when a neighbour is taller.
    for (QWidget* field : fields)
        layout->addWidget(field, 1, Qt::AlignTop);
    return layout;
}

// Plain digits without a locale's group separators, so 1200 becomes "1200".
QString wholeText(int value)
{
    return QString::number(value);
}

} // namespace

// The name comes from the NPC record, the rest from its document. Numbers become text because the
// form compares and edits text; a missing armor class or ability score reads as 10, missing hit
// points as 0.
NpcFormValues NpcFormValues::of(const Npc& npc, const Json& document)
{
    NpcFormValues values;
    values.name = npc.name;
    liteNpc::DetailForm& form = values.form;
    form.npcType = liteNpc::text(document, "npc_type");
    form.race = liteNpc::text(document, "race");
    form.className = liteNpc::text(document, "class_name");
    form.alignment = liteNpc::text(document, "alignment");
    form.armorClass = wholeText(liteNpc::intOr(document, "ac", 10));
    form.currentHp = wholeText(liteNpc::currentHp(document, 0));
    form.maxHp = wholeText(liteNpc::maxHp(document, 0));
    form.description = liteNpc::text(document, "description");
    form.notes = liteNpc::text(document, "notes");
    const QString campaign = liteNpc::campaignKey(document, liteNpc::CampaignMatch::trimmed);
    // An empty key becomes nullopt, so "no campaign" has one form when refresh compares the old
    // and new choice.
    form.campaignUuid = campaign.isEmpty() ? std::nullopt : std::optional(campaign);
    // Scores are matched to abilities by index alone, here and in buildAbilities, so both arrays
    // must keep the same length and order.
    for (std::size_t i = 0; i < form.abilityScores.size(); ++i)
        form.abilityScores[i] = wholeText(liteNpc::intOr(document, liteNpc::abilities()[i].key, 10));
    return values;
}

// Makes only the empty column. There are no fields until makeNextPart or makeRest has run, which
// is why fill, refresh and setCampaigns begin with makeRest.
NpcEditForm::NpcEditForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("npcEditForm"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(space::xl);
}

// Builds the part m_nextPart points at and appends it to the column, so the table's order is also
// the order on the page. Returns false once the six parts exist, which ends the loop in makeRest
// and makes further calls harmless.
bool NpcEditForm::makeNextPart()
{
    static constexpr QWidget* (NpcEditForm::*kParts[])() = {
        &NpcEditForm::buildIdentity, &NpcEditForm::buildCombat,  &NpcEditForm::buildAbilities,
        &NpcEditForm::buildTexts,    &NpcEditForm::buildActions, &NpcEditForm::buildDangerZone};
    if (m_nextPart == std::size(kParts))
        return false;
    QWidget* part = (this->*kParts[m_nextPart++])();
    m_column->addWidget(part);
    chainFocus(part);
    return true;
}

void NpcEditForm::makeRest()
{
    while (makeNextPart()) {
    }
}

// The archive button belongs to the last part in kParts, so its presence means the others are
// there too. A part added after the danger zone would make this true too early.
bool NpcEditForm::whole() const
{
    return m_archive != nullptr;
}

// The result is kept and handed in with the next part, so the tab chain runs on across parts made
// in different turns.
void NpcEditForm::chainFocus(QWidget* part)
{
    m_lastFocusable = chainTabStops(m_lastFocusable, part);
}

// Makes a field and registers it in m_slots; the caller must still put it in a layout. The
// accessor is kept as long as the form and is used on different NpcFormValues objects, so it must
// return a reference into its argument. minLines counts only when maxLines is above 1.
AppTextField* NpcEditForm::addField(const QString& label, const QString& name,
                                    std::function<QString&(NpcFormValues&)> value, int limit, bool numeric,
                                    int minLines, int maxLines, const QString& hint)
{
    AppTextFieldOptions options;
    options.label = label;
    options.hint = hint;
    options.numeric = numeric;
    if (maxLines > 1) {
        options.minLines = minLines;
        options.maxLines = maxLines;
    }
    auto* field = new AppTextField(options);
    field->setObjectName(name);
    // A limit of 0 means none, as for the numeric and multi-line fields below.
    if (limit > 0 && field->lineEdit())
        limitFieldText(field, limit);
    m_slots.push_back({field, std::move(value)});
    return field;
}

QWidget* NpcEditForm::buildIdentity()
{
    auto* name = addField(
        QStringLiteral("Name"), QStringLiteral("npcName"),
        [](NpcFormValues& v) -> QString& { return v.name; }, kNameLimit);
    // The name is checked again on a change only while the missing-name problem is showing.
    // Emptying the field therefore raises no error by itself; that waits for the check made on
    // saving.
    connect(name, &AppTextField::textChanged, this, [name] {
        if (fieldError(name) == nameMissingProblem())
            checkNameGiven(name);
    });
    auto* type = addField(
        QStringLiteral("Type"), QStringLiteral("npcType"),
        [](NpcFormValues& v) -> QString& { return v.form.npcType; }, kTextLimit, false, 1, 1,
        QStringLiteral("Ally, Merchant…"));
    auto* race = addField(
        QStringLiteral("Race"), QStringLiteral("npcRace"),
        [](NpcFormValues& v) -> QString& { return v.form.race; }, kTextLimit);
    auto* role = addField(
        QStringLiteral("Role / class"), QStringLiteral("npcRole"),
        [](NpcFormValues& v) -> QString& { return v.form.className; }, kTextLimit);
    auto* alignment = addField(
        QStringLiteral("Alignment"), QStringLiteral("npcAlignment"),
        [](NpcFormValues& v) -> QString& { return v.form.alignment; }, kAlignmentLimit);
    AppSelect::Options settings;
    settings.label = QStringLiteral("Campaign");
    settings.placeholder = QStringLiteral("None");
    // The empty string is the key of the "None" option and stands for no campaign throughout the
    // form.
    settings.value = QString();
    m_campaign = new AppSelect({{QString(), QStringLiteral("None")}}, settings);
    m_campaign->setObjectName(QStringLiteral("npcCampaign"));
    connect(m_campaign, &AppSelect::changed, this, &NpcEditForm::chooseCampaign);

    auto* rows = new QVBoxLayout;
    rows->setSpacing(space::xl);
    rows->addLayout(row({name, type}));
    rows->addLayout(row({race, role}));
    rows->addLayout(row({alignment, m_campaign}));
    return card(QStringLiteral("Identity"), QStringLiteral("Name, type, and campaign."), rows,
                QStringLiteral("npcIdentityCard"));
}

QWidget* NpcEditForm::buildCombat()
{
    // Numeric fields still hold text: values() hands on what was typed, without parsing it or
    // checking its range.
    auto* ac = addField(
        QStringLiteral("Armor class"), QStringLiteral("npcAc"),
        [](NpcFormValues& v) -> QString& { return v.form.armorClass; }, 0, true);
    auto* hp = addField(
        QStringLiteral("Current HP"), QStringLiteral("npcHp"),
        [](NpcFormValues& v) -> QString& { return v.form.currentHp; }, 0, true);
    auto* max = addField(
        QStringLiteral("Max HP"), QStringLiteral("npcMaxHp"),
        [](NpcFormValues& v) -> QString& { return v.form.maxHp; }, 0, true);
    auto* rows = new QVBoxLayout;
    rows->addLayout(row({ac, hp, max}));
    return card(QStringLiteral("Combat"), QStringLiteral("Armor class and hit points."), rows,
                QStringLiteral("npcCombatCard"));
}

QWidget* NpcEditForm::buildAbilities()
{
    m_abilityArea = new QWidget;
    m_abilityArea->setObjectName(QStringLiteral("npcAbilityFields"));
    auto* grid = new AbilityGridLayout(m_abilityArea, space::lg, space::xl);
    // The index is captured by value because the accessor outlives the loop; a captured reference
    // would dangle.
    for (std::size_t i = 0; i < liteNpc::abilities().size(); ++i) {
        const liteNpc::Ability& ability = liteNpc::abilities()[i];
        grid->addWidget(addField(
            QString::fromLatin1(ability.label),
            QStringLiteral("npcAbility-") + QString::fromLatin1(ability.key),
            [i](NpcFormValues& v) -> QString& { return v.form.abilityScores[i]; }, 0, true));
    }
    auto* rows = new QVBoxLayout;
    rows->addWidget(m_abilityArea);
    return card(QStringLiteral("Ability scores"), QStringLiteral("STR through CHA."), rows,
                QStringLiteral("npcAbilitiesCard"));
}

QWidget* NpcEditForm::buildTexts()
{
    auto* description = addField(
        QStringLiteral("Description"), QStringLiteral("npcDescriptionField"),
        [](NpcFormValues& v) -> QString& { return v.form.description; }, 0, false, 4, 6);
    auto* notes = addField(
        QStringLiteral("GM notes"), QStringLiteral("npcNotesField"),
        [](NpcFormValues& v) -> QString& { return v.form.notes; }, 0, false, 5, 8);
    auto* rows = new QVBoxLayout;
    rows->setSpacing(space::xl);
    rows->addWidget(description);
    rows->addWidget(notes);
    return card(QStringLiteral("Description & notes"),
                QStringLiteral("Public description and private GM notes."), rows,
                QStringLiteral("npcTextsCard"));
}

QWidget* NpcEditForm::buildActions()
{
    m_save = appButton(QStringLiteral("Save NPC"), {.variant = ButtonVariant::Filled});
    m_save->setObjectName(QStringLiteral("npcSave"));
    m_cancel = appButton(QStringLiteral("Cancel"));
    m_cancel->setObjectName(QStringLiteral("npcFormCancel"));
    // The clicks are passed on as signals, so the form neither checks nor stores anything itself.
    connect(m_save, &QPushButton::clicked, this, &NpcEditForm::saveRequested);
    connect(m_cancel, &QPushButton::clicked, this, &NpcEditForm::cancelRequested);
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(space::md);
    layout->addWidget(m_save);
    layout->addWidget(m_cancel);
    layout->addStretch(1);
    return box;
}

QWidget* NpcEditForm::buildDangerZone()
{
    m_archive = appButton(QStringLiteral("Archive NPC"));
    m_archive->setObjectName(QStringLiteral("npcArchive"));
    connect(m_archive, &QPushButton::clicked, this, &NpcEditForm::archiveRequested);
    auto* layout = new QHBoxLayout;
    layout->addWidget(m_archive);
    layout->addStretch(1);
    return card(QStringLiteral("Danger zone"), QStringLiteral("Archiving hides this NPC from your list."),
                layout, QStringLiteral("npcDangerZone"));
}

// Starts an edit session: the given values replace whatever was typed and become the baseline for
// later refreshes.
void NpcEditForm::fill(const NpcFormValues& values)
{
    makeRest();
    m_filled = values;
    for (const Slot& slot : m_slots)
        slot.field->setText(slot.value(m_filled));
    m_campaignUuid = values.form.campaignUuid;
    showCampaign();
}

// Merges a newer card into a form being edited, field by field. With "10" filled and still shown,
// a newer "14" replaces it; if the user has typed "12", the field keeps "12". It needs an earlier
// fill, since m_filled is what the texts are compared with.
void NpcEditForm::refresh(const NpcFormValues& values)
{
    makeRest();
    // The accessors take a non-const reference, so reading through them needs a copy of the const
    // argument.
    NpcFormValues incoming = values;
    for (const Slot& slot : m_slots) {
        QString& filled = slot.value(m_filled);
        const QString& latest = slot.value(incoming);
        if (filled == latest)
            continue;
        // Typing since the fill wins over the newer card.
        if (slot.field->text() == filled)
            slot.field->setText(latest);
        // The baseline moves on even when the typed text was kept, and only after the comparison
        // above, which needs the old value.
        filled = latest;
    }
    // The campaign follows the same rule: the newer one is taken only if the current choice is
    // still the one last filled in.
    if (m_filled.form.campaignUuid != values.form.campaignUuid) {
        if (m_campaignUuid == m_filled.form.campaignUuid) {
            m_campaignUuid = values.form.campaignUuid;
            showCampaign();
        }
        m_filled.form.campaignUuid = values.form.campaignUuid;
    }
}

// Texts are returned as they stand, untrimmed; the screen trims the name on saving. No parts are
// built here, so a member whose field does not exist yet keeps its default.
NpcFormValues NpcEditForm::values() const
{
    NpcFormValues values;
    for (const Slot& slot : m_slots)
        slot.value(values) = slot.field->text();
    values.form.campaignUuid = m_campaignUuid;
    return values;
}

void NpcEditForm::setCampaigns(const std::vector<Campaign>& campaigns)
{
    makeRest();
    // Uuids and names go into one flat list, so an added, removed, renamed or reordered campaign
    // makes it differ. The screen calls this on each render while editing, and an unchanged list
    // leaves the select alone. An empty first list also returns early, which is fine because
    // "None" was set when the select was made.
    QStringList keys;
    for (const Campaign& campaign : campaigns)
        keys << campaign.uuid << campaign.name;
    if (keys == m_campaignKeys)
        return;
    m_campaignKeys = keys;
    QList<AppSelectOption> options = {{QString(), QStringLiteral("None")}};
    for (const Campaign& campaign : campaigns)
        options.append({campaign.uuid, campaign.name});
    m_campaign->setOptions(options);
    // The choice is set again after the options are replaced, so a campaign that arrives later
    // than the card can then be shown by name.
    showCampaign();
}

// An invalid or empty value means "None" and is stored as nullopt. The select is then set from
// m_campaignUuid, which holds the actual choice.
void NpcEditForm::chooseCampaign(const QVariant& value)
{
    const QString uuid = value.isValid() ? value.toString() : QString();
    m_campaignUuid = uuid.isEmpty() ? std::nullopt : std::optional(uuid);
    showCampaign();
}

void NpcEditForm::showCampaign()
{
    // A campaign that is not on this device shows the placeholder and is kept as chosen.
    m_campaign->setValue(m_campaignUuid.value_or(QString()));
}

// Finds text fields only, and only in parts already built; otherwise it returns null. The campaign
// select is not in m_slots, so "npcCampaign" is not found here.
AppTextField* NpcEditForm::field(const QString& objectName) const
{
    for (const Slot& slot : m_slots) {
        if (slot.field->objectName() == objectName)
            return slot.field;
    }
    return nullptr;
}

} // namespace rurevuru

#include "moc_npc_edit_form.cpp"
