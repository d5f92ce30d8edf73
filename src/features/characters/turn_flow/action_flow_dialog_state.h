#pragma once

#include "data/sheet/sheet_data.h"
#include "features/characters/turn_flow/turn_flow_tables.h"
#include "router/location.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace rurevuru {

// The two views of the "Your turn" dialog.
enum class FlowView { chart, guide };

// A choice of the walk-through's current step.
struct WalkChoice
{
    QString label;
    QString description;
    bool selected = false;
};

// A button of the walk-through's current step, with where it leads.
struct WalkButton
{
    QString label;
    QString target;
    bool primary = false;
    bool enabled = true;
    bool keepsPick = false;
};

// What the walk-through shows for the current step.
struct WalkStep
{
    QString badge;
    NodeKind kind = NodeKind::move;
    QString heading;
    QString text;
    GuideContent content = GuideContent::none;
    QString contentNote; // above the weapons
    QList<WalkChoice> choices;
    QString pickLine; // the picked action, under the actions
    QString howLine;  // and its explanation
    QList<WalkButton> buttons;
};

// Where the "Your turn" dialog is: the view, the walk-through step, and the action, weapon or
// spell picked with its explanation. Made with each dialog over its own copy of the sheet;
// nothing is stored.
class ActionFlowDialogState
{
public:
    ActionFlowDialogState(QString uuid, SheetData sheet);

    FlowView view = FlowView::chart;
    QString step = QStringLiteral("start");
    std::optional<QString> pick;
    std::optional<QString> how;

    // Moves the walk-through to a step, taking a pick and an explanation when given; the
    // opening questions of a turn start without either.
    void goTo(const QString& stepId, const std::optional<QString>& newPick = std::nullopt,
              const std::optional<QString>& newHow = std::nullopt);
    // Opens the walk-through at a step, from the chart. A pick brings its own explanation
    // (none for a weapon or a spell), so an earlier action's never shows beside it; without
    // one, the pick and explanation chosen before stay.
    void openGuideAt(const QString& stepId, const std::optional<QString>& newPick = std::nullopt);
    // A tab switches the view only.
    void setView(FlowView newView) { view = newView; }

    // The current step as the walk-through shows it.
    WalkStep walkStep() const;
    // A button or a choice of walkStep() pressed.
    void press(const WalkButton& button);
    void choose(const WalkChoice& choice);

    // The action-guild page for this character.
    Location guildPath() const;

    // The sheet's weapon names, trimmed, empty ones left out, repeats kept, in sheet order.
    QStringList weapons() const;
    // Cantrips then spells, empty labels and case-insensitive repeats left out.
    QStringList spells() const;

    const SheetData& sheet() const { return m_sheet; }
    const QString& uuid() const { return m_uuid; }

    static QStringList weaponsOf(const SheetData& sheet);
    static QStringList spellsOf(const SheetData& sheet);

private:
    QString m_uuid;
    SheetData m_sheet;
};

} // namespace rurevuru
