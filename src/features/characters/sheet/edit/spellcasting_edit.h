#pragma once

#include "features/characters/sheet/edit/sheet_edit_form.h"

#include <QHash>

#include <optional>

class QVBoxLayout;

namespace rurevuru {

class AppSelect;
class EditChip;
class TextLabel;
struct SpellSlot;

// The spellcasting form: the ability, the DC and attack overrides, the slots of levels 1
// to 9 and the cantrip and spell lists. Slots are read from either storage form (a nested
// {max, used} map, or a bare maximum paired with slots_used) and always written nested.
class SpellcastingEdit : public SheetEditForm
{
    Q_OBJECT

public:
    static constexpr int kSlotRowWidth = 120;
    static constexpr int kSlotLimit = 20;

    SpellcastingEdit(SheetData& sheet, std::function<void()> onChanged, QWidget* parent = nullptr);

    SpellSlot slotRow(int level) const;
    // Stores the level's nested slot map, keeping the part not given; other levels and
    // slots_used stay as they are.
    void setSlot(int level, std::optional<int> maximum, std::optional<int> used);
    void ensureSlotsMap();
    // key is "cantrips" or "spells"; the labels are stored as plain texts.
    void setSpellList(const QString& key, const QStringList& labels);

private:
    struct ChipList
    {
        QWidget* box = nullptr;
        TextLabel* empty = nullptr;
        QList<EditChip*> chips;
    };

    QWidget* buildAbilityGrid();
    QWidget* buildSlots();
    void addListBlock(QVBoxLayout* column, const QString& key);
    void showChips(const QString& key);
    QStringList labelsOf(const QString& key) const;
    void promptAdd(const QString& key);

    AppSelect* m_ability = nullptr;
    QHash<QString, ChipList> m_lists;
};

} // namespace rurevuru
