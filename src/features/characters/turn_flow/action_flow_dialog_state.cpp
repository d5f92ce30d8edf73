/*
 * Holds the position in the turn walk-through and works out what to show there. walkStep() merges
 * the table entry of the current step with the pick and the sheet's weapons or spells; the
 * resulting choices and buttons come back through choose() and press(), which move on with goTo().
 * Steps are plain string ids, so the ones written here must match those in the tables. Nothing is
 * cached: each walkStep() call computes the step afresh.
 */
#include "features/characters/turn_flow/action_flow_dialog_state.h"

#include "data/json/json_util.h"
#include "features/characters/turn_flow/turn_flow_tables.h"

#include <QSet>

namespace rurevuru {

ActionFlowDialogState::ActionFlowDialogState(QString uuid, SheetData sheet)
    : m_uuid(std::move(uuid)), m_sheet(std::move(sheet))
{}

// A missing pick or explanation means "leave as it is", not "clear". A weapon chosen on one step
// is thus still known on the next ones.
void ActionFlowDialogState::goTo(const QString& stepId, const std::optional<QString>& newPick,
                                 const std::optional<QString>& newHow)
{
    step = stepId;
    if (newPick)
        pick = newPick;
    if (newHow)
        how = newHow;
    // Runs after the assignments above, so even a pick passed in together with one of these steps
    // is dropped.
    if (stepId == QLatin1String("start") || stepId == QLatin1String("actions") ||
        stepId == QLatin1String("attacking")) {
        pick.reset();
        how.reset();
    }
}

void ActionFlowDialogState::openGuideAt(const QString& stepId, const std::optional<QString>& newPick)
{
    view = FlowView::guide;
    // Set directly and not through goTo(), so opening "start" from the chart does not clear an
    // earlier pick.
    step = stepId;
    if (!newPick)
        return;
    pick = newPick;
    // The lookup gives null for a label that is no action, such as a weapon's name; the old
    // explanation is then cleared.
    if (const FlowAction* action = flowActionByLabel(*newPick))
        how = action->explanation;
    else
        how.reset();
}

WalkStep ActionFlowDialogState::walkStep() const
{
    const GuideStepEntry& entry = guideStep(step);
    WalkStep shown;
    shown.badge = entry.badge;
    shown.kind = entry.kind;
    // The WithPick texts are templates that arg() completes with the pick. Without a pick, or with
    // an empty template, the plain text is used.
    shown.heading =
        pick && !entry.headingWithPick.isEmpty() ? entry.headingWithPick.arg(*pick) : entry.heading;
    shown.text = pick && !entry.textWithPick.isEmpty() ? entry.textWithPick.arg(*pick) : entry.text;
    // Later assignments win: the explanation replaces the text chosen above, and an empty spell
    // list replaces either of them further down.
    if (entry.textIsExplanation)
        shown.text = how.value_or(QString());
    shown.content = entry.content;
    // Each list is read only on the step that offers it and stays empty elsewhere, which matters
    // for the button conditions below.
    const QStringList weaponList = entry.content == GuideContent::weapons ? weapons() : QStringList();
    const QStringList spellList = entry.content == GuideContent::spells ? spells() : QStringList();
    if (entry.content == GuideContent::spells && spellList.isEmpty())
        shown.text = entry.textWhenNothing;
    switch (entry.content) {
    case GuideContent::actions:
        for (const FlowAction& action : flowActions())
            shown.choices.append({action.label, action.explanation, pick == action.label});
        if (pick) {
            shown.pickLine = *pick;
            shown.howLine = how.value_or(QString());
        }
        break;
    case GuideContent::weapons:
        if (!weaponList.isEmpty())
            shown.contentNote = QStringLiteral("Select the weapon you are attacking with.");
        // An unset pick equals no label, so nothing is selected at first. Selection goes by name:
        // two weapons both called "Dagger" are marked together.
        for (const QString& weapon : weaponList)
            shown.choices.append({weapon, QString(), pick == weapon});
        break;
    case GuideContent::spells:
        for (const QString& spell : spellList)
            shown.choices.append({spell, QString(), pick == spell});
        break;
    case GuideContent::none:
        break;
    }
    for (const GuideButtonEntry& entryButton : entry.buttons) {
        WalkButton button;
        button.label = entryButton.label;
        // True only for the first button, since the list is still empty then.
        button.primary = shown.buttons.isEmpty();
        button.keepsPick = entryButton.keepsPick;
        button.target = entryButton.target;
        // An empty target in the table means that the picked action decides where to go. A pick
        // that is no action, or no pick at all, leads to "picked".
        if (button.target.isEmpty()) {
            const FlowAction* action = pick ? flowActionByLabel(*pick) : nullptr;
            button.target = action ? action->next : QStringLiteral("picked");
        }
        switch (entryButton.enable) {
        case GuideEnable::always:
            break;
        case GuideEnable::withPick:
            button.enabled = pick.has_value();
            break;
        case GuideEnable::withPickOrNoWeapons:
            // A sheet without weapons offers nothing to pick, so the button is enabled to keep the
            // walk-through from getting stuck. With weapons listed, it waits for a pick.
            button.enabled = pick.has_value() || weaponList.isEmpty();
            break;
        case GuideEnable::withPickOrNoSpells:
            button.enabled = pick.has_value() || spellList.isEmpty();
            break;
        }
        shown.buttons.append(button);
    }
    return shown;
}

void ActionFlowDialogState::press(const WalkButton& button)
{
    if (!button.enabled)
        return;
    if (button.keepsPick)
        goTo(button.target, pick, how);
    else
        goTo(button.target);
}

// A choice does not say what kind it is; the content of the current step tells. Call this before
// the step changes, or the label is taken for the wrong kind. Only an action brings an explanation
// along.
void ActionFlowDialogState::choose(const WalkChoice& choice)
{
    switch (guideStep(step).content) {
    case GuideContent::actions:
        goTo(QStringLiteral("other"), choice.label, choice.description);
        break;
    case GuideContent::weapons:
        goTo(QStringLiteral("weapon-adv"), choice.label);
        break;
    case GuideContent::spells:
        goTo(QStringLiteral("spell-pick"), choice.label);
        break;
    case GuideContent::none:
        break;
    }
}

Location ActionFlowDialogState::guildPath() const
{
    Location location;
    location.path = QStringLiteral("/characters/action-guild");
    // An id of " a1 " becomes id=a1, while a blank one leaves the path without a query.
    const QString id = m_uuid.trimmed();
    if (!id.isEmpty())
        location.query.append({QStringLiteral("id"), id});
    return location;
}

QStringList ActionFlowDialogState::weapons() const
{
    return weaponsOf(m_sheet);
}

QStringList ActionFlowDialogState::spells() const
{
    return spellsOf(m_sheet);
}

// Names of " Dagger ", null and "Dagger" give two entries, both "Dagger".
QStringList ActionFlowDialogState::weaponsOf(const SheetData& sheet)
{
    QStringList names;
    for (const Json& weapon : sheet.weapons()) {
        const Json& name = json::member(weapon, "name");
        const QString text = name.is_null() ? QString() : json::textOf(name).trimmed();
        if (!text.isEmpty())
            names << text;
    }
    return names;
}

// The first spelling wins, and cantrips come first: cantrip "Light" with spells "light" and
// "Shield" gives "Light", "Shield". Unlike weapon names, labels are not trimmed here.
QStringList ActionFlowDialogState::spellsOf(const SheetData& sheet)
{
    QStringList labels;
    QSet<QString> seen;
    for (const QString& label : sheet.knownCantrips() + sheet.knownSpells()) {
        if (label.isEmpty())
            continue;
        const QString folded = label.toCaseFolded();
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        labels << label;
    }
    return labels;
}

} // namespace rurevuru
