#pragma once

#include "data/store/models.h"
#include "features/combat/combatant_card_state.h"

#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace rurevuru {

class AppCheckItem;
class AppDialog;
class AppTextField;

// The body of "Edit combatant": name, initiative and AC, HP and max HP, and the hidden
// flag, filled with the stored values. Only "Save" answers; anything else closes it
// without an answer.
class CombatantEditDialog : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 420;

    // Shows the dialog over context's window. onSaved hears the texts once the dialog
    // closed with "Save", and never once context is gone.
    static AppDialog* open(QWidget* context, const Combatant& combatant,
                           std::function<void(const CombatantEditTexts&)> onSaved);

    CombatantEditTexts texts() const;

    AppTextField* nameField() const { return m_name; }
    AppTextField* initiativeField() const { return m_initiative; }
    AppTextField* acField() const { return m_ac; }
    AppTextField* hpField() const { return m_hp; }
    AppTextField* maxHpField() const { return m_maxHp; }
    AppCheckItem* hiddenItem() const { return m_hidden; }

private:
    explicit CombatantEditDialog(const Combatant& combatant);

    AppTextField* m_name;
    AppTextField* m_initiative;
    AppTextField* m_ac;
    AppTextField* m_hp;
    AppTextField* m_maxHp;
    AppCheckItem* m_hidden;
    QPushButton* m_cancel;
    QPushButton* m_save;
};

} // namespace rurevuru
