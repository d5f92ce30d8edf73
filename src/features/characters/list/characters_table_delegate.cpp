#include "features/characters/list/characters_table_delegate.h"

#include "theme/theme_controller.h"
#include "widgets/page_helpers.h"

namespace rurevuru {

namespace {

QList<TableColumn> characterColumns()
{
    using W = AdminColumnWidth;
    return {
        {QStringLiteral("#"), W::fixed(44), true, 40},
        // The name is what a row is found by: it keeps some room while the others give way.
        {QStringLiteral("Name"), W::flex(2.4).keeping(120)},
        {QStringLiteral("Race"), W::flex(1.3)},
        {QStringLiteral("Class"), W::flex(1.5)},
        {QStringLiteral("Level"), W::fixed(80), true, 48},
        {QStringLiteral("Background"), W::flex(1.4)},
        {QStringLiteral("Updated"), W::intrinsic()},
        {QStringLiteral("Actions"), W::intrinsic()},
    };
}

} // namespace

CharactersTableDelegate::CharactersTableDelegate(const LiveListModel<CharacterTableRow>& model,
                                                 QObject* parent)
    : TableRowDelegate(characterColumns(), parent), m_model(model)
{
    setContentWidth(updated, dateColumnWidth(120));
}

TableRowDelegate::Cell CharactersTableDelegate::cell(const QModelIndex& index, int column) const
{
    const CharacterTableRow& row = m_model.item(index.row());
    switch (column) {
    case position:
        return {.text = QString::number(index.row() + 1), .muted = true};
    case name:
        return {.text = row.name, .emphasized = true, .star = row.favorite};
    case race:
        return {.text = row.race};
    case classes:
        return {.text = row.classes};
    case level:
        return {.text = row.level};
    case background:
        return {.text = row.background};
    case updated:
        return {.text = row.updated, .muted = true};
    default:
        return {};
    }
}

QList<TableButton> CharactersTableDelegate::buttons(const QModelIndex& index) const
{
    const CharacterTableRow* row = index.isValid() ? &m_model.item(index.row()) : nullptr;
    const bool favored = row && row->favorite;
    const bool pinned = row && row->pinned;
    QList<TableButton> buttons;
    TableButton star{.id = favorite, .look = TableButton::Look::icon, .icon = IconId("star")};
    star.filled = favored;
    star.key = TableButton::Key::toggle;
    star.tone = favored ? TableButton::Tone::favorite : TableButton::Tone::muted;
    star.name = favored ? QStringLiteral("Remove from favorites") : QStringLiteral("Add to favorites");
    buttons.append(star);
    TableButton pinButton{.id = pin, .look = TableButton::Look::icon, .icon = IconId(IconName::pin)};
    pinButton.tone = pinned ? TableButton::Tone::primary : TableButton::Tone::muted;
    pinButton.name = pinned ? QStringLiteral("Unpin from sidebar") : QStringLiteral("Pin to right sidebar");
    buttons.append(pinButton);
    buttons.append({.id = open,
                    .look = TableButton::Look::outlined,
                    .label = QStringLiteral("Open"),
                    .key = TableButton::Key::open});
    buttons.append({.id = edit, .look = TableButton::Look::text, .label = QStringLiteral("Edit")});
    buttons.append({.id = archive,
                    .look = TableButton::Look::text,
                    .label = QStringLiteral("Archive"),
                    .key = TableButton::Key::remove});
    for (TableButton& button : buttons) {
        if (button.name.isEmpty())
            button.name = button.label;
    }
    return buttons;
}

QColor CharactersTableDelegate::barColor(const QModelIndex& index, const QWidget* widget) const
{
    return m_model.item(index.row()).favorite ? favoriteTone(widget) : QColor();
}

QString CharactersTableDelegate::accessibleText(const CharacterTableRow& row)
{
    return QStringList{row.name, row.race, row.classes, QStringLiteral("level ") + row.level}.join(
        QStringLiteral(", "));
}

} // namespace rurevuru

#include "moc_characters_table_delegate.cpp"
