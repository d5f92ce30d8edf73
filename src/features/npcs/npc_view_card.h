#pragma once

#include "data/json/json_fwd.h"
#include "data/store/models.h"

#include <QWidget>

#include <array>

namespace rurevuru {

class AbilityBox;
class NpcPill;
class SectionCard;
class TextLabel;

// A lite NPC card as read: its name over race, role and alignment, armour class and hit
// points as pills, the six abilities, the description and the GM notes. Updated in place.
class NpcViewCard : public QWidget
{
    Q_OBJECT

public:
    explicit NpcViewCard(QWidget* parent = nullptr);

    void show(const Npc& npc, const Json& document);

    SectionCard* card() const { return m_card; }
    NpcPill* acPill() const { return m_ac; }
    NpcPill* hpPill() const { return m_hp; }
    AbilityBox* abilityBox(int index) const { return m_abilities[std::size_t(index)]; }
    QWidget* abilityArea() const { return m_abilityArea; }
    TextLabel* descriptionText() const { return m_description; }
    TextLabel* notesText() const { return m_notes; }
    TextLabel* noNotesText() const { return m_noNotes; }

private:
    SectionCard* m_card;
    NpcPill* m_ac;
    NpcPill* m_hp;
    QWidget* m_abilityArea;
    std::array<AbilityBox*, 6> m_abilities{};
    QWidget* m_descriptionBlock;
    TextLabel* m_description;
    QWidget* m_notesBlock;
    TextLabel* m_notes;
    TextLabel* m_noNotes;
};

} // namespace rurevuru
