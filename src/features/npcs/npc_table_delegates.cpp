#include "features/npcs/npc_table_delegates.h"

namespace rurevuru {

namespace {

using W = AdminColumnWidth;

// The date column never cuts a date; the name keeps some room, being what a row is found by.
QList<TableColumn> sheetColumns()
{
    return {
        {QStringLiteral("#"), W::fixed(48), false, 40},
        {QStringLiteral("Name"), W::flex(2).keeping(120)},
        {QStringLiteral("Race"), W::flex(1.3)},
        {QStringLiteral("Class"), W::flex(1.5)},
        {QStringLiteral("Level"), W::fixed(80), false, 56},
        {QStringLiteral("Updated"), W::intrinsic()},
        {QStringLiteral("Actions"), W::intrinsic()},
    };
}

QList<TableColumn> liteColumns()
{
    return {
        {QStringLiteral("#"), W::fixed(48), false, 40}, {QStringLiteral("Name"), W::flex(1.8).keeping(120)},
        {QStringLiteral("Type"), W::flex(1.1)},         {QStringLiteral("Race"), W::flex(1.1)},
        {QStringLiteral("Role"), W::flex(1.1)},         {QStringLiteral("AC / HP"), W::fixed(88)},
        {QStringLiteral("Campaign"), W::flex(1.3)},     {QStringLiteral("Updated"), W::intrinsic()},
        {QStringLiteral("Actions"), W::intrinsic()},
    };
}

} // namespace

QList<TableButton> npcRowButtons(bool pinned)
{
    TableButton pin{.id = npcPin, .look = TableButton::Look::icon, .icon = IconId(IconName::pin)};
    pin.key = TableButton::Key::toggle;
    pin.tone = pinned ? TableButton::Tone::primary : TableButton::Tone::muted;
    pin.name = pinned ? QStringLiteral("Unpin from sidebar") : QStringLiteral("Pin to right sidebar");
    return {pin,
            {.id = npcOpen,
             .look = TableButton::Look::outlined,
             .label = QStringLiteral("Open"),
             .name = QStringLiteral("Open"),
             .key = TableButton::Key::open},
            {.id = npcEdit,
             .look = TableButton::Look::text,
             .label = QStringLiteral("Edit"),
             .name = QStringLiteral("Edit")},
            {.id = npcArchive,
             .look = TableButton::Look::text,
             .label = QStringLiteral("Archive"),
             .name = QStringLiteral("Archive"),
             .key = TableButton::Key::remove}};
}

SheetNpcsDelegate::SheetNpcsDelegate(const LiveListModel<SheetNpcTableRow>& model, QObject* parent)
    : TableRowDelegate(sheetColumns(), parent), m_model(model)
{
    setContentWidth(updated, dateColumnWidth(118));
}

TableRowDelegate::Cell SheetNpcsDelegate::cell(const QModelIndex& index, int column) const
{
    const SheetNpcTableRow& row = m_model.item(index.row());
    switch (column) {
    case position:
        return {.text = QString::number(index.row() + 1), .muted = true};
    case name:
        return {.text = row.name, .emphasized = true};
    case race:
        return {.text = row.race};
    case classes:
        return {.text = row.classes};
    case level:
        return {.text = row.level};
    case updated:
        return {.text = row.updated, .muted = true};
    default:
        return {};
    }
}

QList<TableButton> SheetNpcsDelegate::buttons(const QModelIndex& index) const
{
    return npcRowButtons(index.isValid() && m_model.item(index.row()).pinned);
}

LiteNpcsDelegate::LiteNpcsDelegate(const LiveListModel<LiteNpcTableRow>& model, QObject* parent)
    : TableRowDelegate(liteColumns(), parent), m_model(model)
{
    setContentWidth(updated, dateColumnWidth(118));
}

TableRowDelegate::Cell LiteNpcsDelegate::cell(const QModelIndex& index, int column) const
{
    const LiteNpcTableRow& row = m_model.item(index.row());
    switch (column) {
    case position:
        return {.text = QString::number(index.row() + 1), .muted = true};
    case name:
        return {.text = row.name, .emphasized = true};
    case type:
        return {.text = row.type};
    case race:
        return {.text = row.race};
    case role:
        return {.text = row.role};
    case acHp:
        return {.text = row.acHp};
    case campaign:
        return {.text = row.campaign, .muted = true};
    case updated:
        return {.text = row.updated, .muted = true};
    default:
        return {};
    }
}

QList<TableButton> LiteNpcsDelegate::buttons(const QModelIndex& index) const
{
    return npcRowButtons(index.isValid() && m_model.item(index.row()).pinned);
}

} // namespace rurevuru

#include "moc_npc_table_delegates.cpp"
