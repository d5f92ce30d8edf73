#pragma once

#include <QWidget>

namespace rurevuru {

class AppCheckItem;
class AppTextField;

// What the "Add combatant" form holds when "Add" is pressed, as typed.
struct CustomFoeInput
{
    QString name;
    QString initiative;
    QString ac;
    QString hp;
    bool hidden = false;
};

// The sidebar's form for a custom foe. Its texts live as long as the card.
class AddCombatantCard : public QWidget
{
    Q_OBJECT

public:
    explicit AddCombatantCard(QWidget* parent = nullptr);

    CustomFoeInput input() const;
    // After an addition: the name, the initiative and the hidden flag start over; AC and HP
    // keep what they hold, for the next foe of the same kind.
    void clearAfterAdd();

    AppTextField* nameField() const { return m_name; }
    AppTextField* initiativeField() const { return m_initiative; }
    AppTextField* acField() const { return m_ac; }
    AppTextField* hpField() const { return m_hp; }
    AppCheckItem* hiddenItem() const { return m_hidden; }

signals:
    void addRequested(const CustomFoeInput& input);

private:
    AppTextField* m_name;
    AppTextField* m_initiative;
    AppTextField* m_ac;
    AppTextField* m_hp;
    AppCheckItem* m_hidden;
};

} // namespace rurevuru
