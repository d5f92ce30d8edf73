#pragma once

#include "data/store/models.h"
#include "widgets/keyed_row_list.h"

#include <QWidget>
#include <QHash>
#include <QList>
#include <QPointer>
#include <memory>
#include <vector>

class QPushButton;

namespace rurevuru {

class CombatantCard;
class StateContainer;
class SectionCard;
class TextLabel;

// The roster card of the encounter on screen: its name (or "Final roster" once it ended),
// the round and the count, "Add party roster" while it is live, and one row per combatant
// in roster order, the current one marked.
//
// A card is a few dozen styled widgets, more than a turn can make, style and lay out for a
// whole party: cards already on screen follow a delivery at once, new ones come in roster
// order, each over four turns (its widgets made, then its controls styled out of sight as it
// joins the roster, the rest of it styled, then shown; those that would stand below the view
// show together once all have joined), its controls put into Tab's order after the card
// above it.
class EncounterMain : public QWidget
{
    Q_OBJECT

public:
    explicit EncounterMain(QWidget* parent = nullptr);
    ~EncounterMain() override;

    // Where the cards' writes go.
    void setContainer(StateContainer* container);

    // The roster in roster order; empty until it has been read.
    void apply(const Encounter& encounter, const std::vector<Combatant>& roster);

    SectionCard* card() const { return m_card; }
    QPushButton* addPartyButton() const { return m_addParty; }
    // The cards made so far, in roster order (the last one may still wait to show).
    QList<CombatantCard*> rows() const { return m_rows->rows(); }
    // Whether cards are still to be made or shown for the roster last applied.
    bool making() const;
    // The last control of the cards shown, as Tab reaches it ("Add party roster" before any).
    QWidget* lastTabStop() const;

signals:
    void addPartyRequested();

private:
    // Brings the cards made so far up to date, and makes the next one out of sight.
    void showRows(bool makeOne);
    // Shows the card made in the turn before and makes the next.
    void step();
    // Whether the roster's end stands in the window's view, where a card shown would paint.
    bool bottomInView() const;
    void scheduleStep();

    SectionCard* m_card;
    QWidget* m_rowsHost = nullptr;
    QPushButton* m_addParty;
    TextLabel* m_empty;
    StateContainer* m_container = nullptr;
    // One card per place in the roster, not per combatant: what a card holds (a typed amount,
    // an open panel) is about the place, and a re-sort must not carry it to another creature.
    std::unique_ptr<KeyedRowList<Combatant, CombatantCard>> m_rows;
    Encounter m_encounter;
    std::vector<Combatant> m_roster;
    // Made and styled out of sight, to show in the next turn.
    QList<CombatantCard*> m_waiting;
    // Made without a parent in the turn before it joins.
    std::unique_ptr<CombatantCard> m_spare;
    // Whether the spare card's widgets have been polished, in a turn before it takes data.
    bool m_spareStyled = false;
    // The last control of each card shown, as Tab reaches it.
    QHash<const CombatantCard*, QPointer<QWidget>> m_lastStops;
    bool m_stepQueued = false;
};

} // namespace rurevuru
