#pragma once

#include "data/store/models.h"
#include "widgets/keyed_row_list.h"

#include <QWidget>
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
    QList<CombatantCard*> rows() const { return m_rows->rows(); }

signals:
    void addPartyRequested();

private:
    SectionCard* m_card;
    QPushButton* m_addParty;
    TextLabel* m_empty;
    StateContainer* m_container = nullptr;
    // One card per place in the roster, not per combatant: what a card holds (a typed amount,
    // an open panel) is about the place, and a re-sort must not carry it to another creature.
    std::unique_ptr<KeyedRowList<Combatant, CombatantCard>> m_rows;
};

} // namespace rurevuru
