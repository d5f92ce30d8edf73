#pragma once

#include "ui/item_table_delegate.h"

#include <QString>

namespace rurevuru {

// One row of the characters table: what it shows of a character, worked out once per sheet.
struct CharacterTableRow
{
    QString uuid;
    QString name;
    bool favorite = false;
    bool pinned = false;
    QString race;
    QString classes;
    QString level;
    QString background;
    QString updated;

    bool operator==(const CharacterTableRow&) const = default;
};

// Paints the rows of the characters table: the position (muted), the name (a favourite has a
// star before it), race, class, level, background, the date of the last change and the
// buttons: favourite (Space), pin, "Open" (Enter), "Edit" and "Archive" (Delete). A
// favourite's row has a bar in the favourite colour on its left edge.
class CharactersTableDelegate : public ItemTableDelegate<CharacterTableRow>
{
    Q_OBJECT

public:
    enum Button { favorite, pin, open, edit, archive };
    enum Column { position, name, race, classes, level, background, updated, actions };

    explicit CharactersTableDelegate(const LiveListModel<CharacterTableRow>& model,
                                     QObject* parent = nullptr);

    Cell cell(const QModelIndex& index, int column) const override;
    QList<TableButton> buttons(const QModelIndex& index) const override;

    // What assistive technology reads for a row.
    static QString accessibleText(const CharacterTableRow& row);

protected:
    QColor barColor(const QModelIndex& index, const QWidget* widget) const override;
};

} // namespace rurevuru
