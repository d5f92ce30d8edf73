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
    static constexpr int kSlotLevels = 9;
    // The levels that come with the form when it is made in pieces.
    static constexpr int kFirstSlotLevels = 4;

    // Whole at once, or, `inPieces`, with the ability and the first slot levels, the rest
    // coming from makeNextPiece.
    SpellcastingEdit(SheetData& sheet, std::function<void()> onChanged, QWidget* parent = nullptr,
                     bool inPieces = false);

    QList<QWidget*> makeNextPiece() override;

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
    QWidget* buildSlotBox();
    // The slot rows of the levels up to `last` not made yet, in order.
    QList<QWidget*> addSlotRows(int last);
    QList<QWidget*> addLists();
    QList<QWidget*> addListBlock(QVBoxLayout* column, const QString& key);
    void showChips(const QString& key);
    QStringList labelsOf(const QString& key) const;
    void promptAdd(const QString& key);

    AppSelect* m_ability = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_slotBox = nullptr;
    int m_slotLevelsMade = 0;
    bool m_whole = false;
    QHash<QString, ChipList> m_lists;
};

} // namespace rurevuru
