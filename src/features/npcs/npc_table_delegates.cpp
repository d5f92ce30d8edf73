#include "features/npcs/npc_table_delegates.h"

namespace rurevuru {

namespace {

using W = AdminColumnWidth;
using Cells = TableColumn::Cells;

// The date column never cuts a date; the name keeps some room, being what a row is found by.
QList<ItemTableDelegate<SheetNpcTableRow>::ItemColumn> sheetColumns()
{
    using Row = SheetNpcTableRow;
    return {
        {{QStringLiteral("#"), W::fixed(48), false, 40, Cells::position}},
        {{QStringLiteral("Name"), W::flex(2).keeping(120), false, 0, Cells::emphasized}, &Row::name},
        // Too narrow for every column, the row leaves out the date of the last change, then
        // the race and the class, before its name is cut; the sheet shows them all.
        {{QStringLiteral("Race"), W::flex(1.3).droppedAt(2)}, &Row::race},
        {{QStringLiteral("Class"), W::flex(1.5).droppedAt(3)}, &Row::classes},
        {{QStringLiteral("Level"), W::fixed(80), false, 56}, &Row::level},
        {{QStringLiteral("Updated"), W::fixed(118).droppedAt(1), false, 0, Cells::date}, &Row::updated},
        {{QStringLiteral("Actions"), W::intrinsic()}},
    };
}

QList<ItemTableDelegate<LiteNpcTableRow>::ItemColumn> liteColumns()
{
    using Row = LiteNpcTableRow;
    return {
        {{QStringLiteral("#"), W::fixed(48), false, 40, Cells::position}},
        {{QStringLiteral("Name"), W::flex(1.8).keeping(120), false, 0, Cells::emphasized}, &Row::name},
        // Too narrow for every column, the row leaves out the date of the last change, then
        // the campaign, the race, the type and the role, before its name is cut; the card's
        // page shows them all.
        {{QStringLiteral("Type"), W::flex(1.1).droppedAt(4)}, &Row::type},
        {{QStringLiteral("Race"), W::flex(1.1).droppedAt(3)}, &Row::race},
        {{QStringLiteral("Role"), W::flex(1.1).droppedAt(5)}, &Row::role},
        {{QStringLiteral("AC / HP"), W::fixed(88)}, &Row::acHp},
        {{QStringLiteral("Campaign"), W::flex(1.3).droppedAt(2), false, 0, Cells::muted}, &Row::campaign},
        {{QStringLiteral("Updated"), W::fixed(118).droppedAt(1), false, 0, Cells::date}, &Row::updated},
        {{QStringLiteral("Actions"), W::intrinsic()}},
    };
}

} // namespace

QList<TableButton> npcRowButtons(bool pinned)
{
    // The register's rows have no star: Space pins. The pin and "Open" stay on a narrow
    // row; "Edit" and "Archive" go into its menu.
    return QList<TableButton>{TableButton::pinToggle(npcPin, pinned, RowAction::toggle)} +
           TableRowDelegate::openEditArchive(npcOpen, npcEdit, npcArchive);
}

SheetNpcsDelegate::SheetNpcsDelegate(const LiveListModel<SheetNpcTableRow>& model, QObject* parent)
    : NpcTableDelegate(model, sheetColumns(), parent)
{}

LiteNpcsDelegate::LiteNpcsDelegate(const LiveListModel<LiteNpcTableRow>& model, QObject* parent)
    : NpcTableDelegate(model, liteColumns(), parent)
{}

} // namespace rurevuru

#include "moc_npc_table_delegates.cpp"
