#pragma once

#include "ui/item_table_delegate.h"

#include <QString>

namespace rurevuru {

// One row of the full NPC sheets table, worked out once per sheet.
struct SheetNpcTableRow
{
    QString uuid;
    QString name;
    bool pinned = false;
    QString race;
    QString classes;
    QString level;
    QString updated;

    bool operator==(const SheetNpcTableRow&) const = default;
};

// One row of the lite NPC table, worked out once per card.
struct LiteNpcTableRow
{
    QString uuid;
    QString name;
    bool pinned = false;
    QString type;
    QString race;
    QString role;
    QString acHp;
    QString campaign;
    QString updated;

    bool operator==(const LiteNpcTableRow&) const = default;
};

// The buttons both NPC tables end their rows with: the pin toggle (Space), "Open" (Enter),
// "Edit" and "Archive" (Delete).
enum NpcRowButton { npcPin, npcOpen, npcEdit, npcArchive };
QList<TableButton> npcRowButtons(bool pinned);

// An NPC table: its columns, and the register's buttons on every row.
template <typename Row> class NpcTableDelegate : public ItemTableDelegate<Row>
{
public:
    using ItemTableDelegate<Row>::ItemTableDelegate;

    QList<TableButton> buttons(const QModelIndex& index) const override
    {
        const Row* row = this->rowAt(index);
        return npcRowButtons(row != nullptr && row->pinned);
    }
};

// Paints the full NPC sheets table: position, name, race, class, level, last change and the
// row's buttons.
class SheetNpcsDelegate : public NpcTableDelegate<SheetNpcTableRow>
{
    Q_OBJECT

public:
    enum Column { position, name, race, classes, level, updated, actions };

    explicit SheetNpcsDelegate(const LiveListModel<SheetNpcTableRow>& model, QObject* parent = nullptr);
};

// Paints the lite NPC table: position, name, type, race, role, armour class and hit points,
// campaign, last change and the row's buttons.
class LiteNpcsDelegate : public NpcTableDelegate<LiteNpcTableRow>
{
    Q_OBJECT

public:
    enum Column { position, name, type, race, role, acHp, campaign, updated, actions };

    explicit LiteNpcsDelegate(const LiveListModel<LiteNpcTableRow>& model, QObject* parent = nullptr);
};

} // namespace rurevuru
