#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <vector>

namespace rurevuru {

// What a box of the turn flow stands for; each kind has its colour.
enum class NodeKind { start, move, action, weapon, spell, end };

// One of the actions of the "other" step, with the step "Use this action" leads to and the
// label of its chip on the chart.
struct FlowAction
{
    QString label = {};
    QString explanation = {};
    QString next = {};
    QString chip = {};
};

// The actions in the order they are offered.
const std::vector<FlowAction>& flowActions();
// The action of this label, or null.
const FlowAction* flowActionByLabel(const QString& label);

// When a walk-through button can be pressed.
enum class GuideEnable { always, withPick, withPickOrNoWeapons, withPickOrNoSpells };

// A walk-through button: its label, the step it leads to ("" for the picked action's own next
// step), when it is enabled and whether it takes the pick and explanation along.
struct GuideButtonEntry
{
    QString label = {};
    QString target = {};
    GuideEnable enable = GuideEnable::always;
    bool keepsPick = false;
};

// What a step shows besides its texts.
enum class GuideContent { none, actions, weapons, spells };

// One walk-through step. Texts that depend on the pick have a form with "%1" for it; the
// "picked" step shows the explanation as its text.
struct GuideStepEntry
{
    QString id = {};
    QString badge = {};
    NodeKind kind = NodeKind::move;
    QString heading = {};
    QString headingWithPick = {}; // empty: the heading is the same with a pick
    QString text = {};
    QString textWithPick = {};
    QString textWhenNothing = {}; // the spell step on a sheet without spells
    bool textIsExplanation = false;
    GuideContent content = GuideContent::none;
    QList<GuideButtonEntry> buttons = {}; // the first is the primary one
};

// The step of this id; any unknown id is the end of the turn.
const GuideStepEntry& guideStep(const QString& id);
// Every step, in table order.
const std::vector<GuideStepEntry>& guideSteps();

// The colour of a box of this kind; the end of the turn is laid over the muted colour given.
QColor nodeColor(NodeKind kind, const QColor& muted);

} // namespace rurevuru
