#include "features/characters/list/characters_table_delegate.h"

#include "widgets/page_helpers.h"

namespace rurevuru {

namespace {

QList<ItemTableDelegate<CharacterTableRow>::ItemColumn> characterColumns()
{
    using W = AdminColumnWidth;
    using Cells = TableColumn::Cells;
    using Row = CharacterTableRow;
    return {
        {{QStringLiteral("#"), W::fixed(44), true, 40, Cells::position}},
        // The name is what a row is found by: it keeps some room while the others give way.
        {{QStringLiteral("Name"), W::flex(2.4).keeping(120), false, 0, Cells::emphasized, true}, &Row::name},
        // Too narrow for every column, the row leaves out the date of the last change, then
        // the background, the race and the class, before its name is cut; the sheet shows
        // them all.
        {{QStringLiteral("Race"), W::flex(1.3).droppedAt(3)}, &Row::race},
        {{QStringLiteral("Class"), W::flex(1.5).droppedAt(4)}, &Row::classes},
        {{QStringLiteral("Level"), W::fixed(80), true, 48}, &Row::level},
        {{QStringLiteral("Background"), W::flex(1.4).droppedAt(2)}, &Row::background},
        {{QStringLiteral("Updated"), W::fixed(120).droppedAt(1), false, 0, Cells::date}, &Row::updated},
        {{QStringLiteral("Actions"), W::intrinsic()}},
    };
}

} // namespace

CharactersTableDelegate::CharactersTableDelegate(const LiveListModel<CharacterTableRow>& model,
                                                 QObject* parent)
    : ItemTableDelegate(model, characterColumns(), parent)
{}

TableRowDelegate::Cell CharactersTableDelegate::cell(const QModelIndex& index, int column) const
{
    Cell shown = ItemTableDelegate::cell(index, column);
    if (column == name) {
        const CharacterTableRow* row = rowAt(index);
        shown.star = row != nullptr && row->favorite;
    }
    return shown;
}

QList<TableButton> CharactersTableDelegate::buttons(const QModelIndex& index) const
{
    const CharacterTableRow* row = rowAt(index);
    // The star (Space) and "Open" (Enter) stay on a narrow row; the pin, "Edit" and
    // "Archive" go into its menu.
    TableButton pinButton = TableButton::pinToggle(pin, row != nullptr && row->pinned);
    pinButton.secondary = true;
    return QList<TableButton>{TableButton::favoriteToggle(favorite, row != nullptr && row->favorite),
                              pinButton} +
           openEditArchive(open, edit, archive);
}

QColor CharactersTableDelegate::barColor(const QModelIndex& index, const QWidget* widget) const
{
    const CharacterTableRow* row = rowAt(index);
    return row != nullptr && row->favorite ? favoriteTone(widget) : QColor();
}

QString CharactersTableDelegate::accessibleText(const CharacterTableRow& row)
{
    return QStringList{row.name, row.race, row.classes, QStringLiteral("level ") + row.level}.join(
        QStringLiteral(", "));
}

} // namespace rurevuru

#include "moc_characters_table_delegate.cpp"
