#pragma once

#include "data/models.h"

#include <QWidget>

namespace rurevuru {

class AppBadge;
class TextLabel;

// One combatant of the roster, as a plain row: initiative, name with the "Turn" badge while
// it is the current one, and the hit points. The roster hands every row the same three
// inputs a fuller card takes (the combatant, whether it is current, its encounter), so a
// card with its own actions can stand in its place.
class CombatantRow : public QWidget
{
    Q_OBJECT

public:
    explicit CombatantRow(QWidget* parent = nullptr);

    void apply(const Combatant& combatant, bool current, const Encounter& encounter);

    TextLabel* nameLabel() const { return m_name; }
    AppBadge* turnBadge() const { return m_turn; }
    bool isCurrent() const { return m_current; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TextLabel* m_initiative;
    TextLabel* m_name;
    AppBadge* m_turn;
    TextLabel* m_stats;
    bool m_current = false;
};

} // namespace rurevuru
