#pragma once

#include "data/store/models.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace rurevuru {

class SheetData;

// One row of the section table: the id, what the jump list and the arrange dialog show,
// and the line the arrange dialog adds.
struct SheetSectionLabel
{
    QString id;
    QString label;
    QString description;
};

// The fifteen sections in default order.
const QList<SheetSectionLabel>& sheetSectionLabels();
// The label of a section; the id itself when the table has no row for it.
QString sheetSectionLabel(const QString& id);

// The sections play mode leaves out of the view.
const QStringList& playHiddenSections();

// A place on the sheet page the jump list can scroll to.
struct JumpTarget
{
    QString id;
    QString label;
    bool operator==(const JumpTarget&) const = default;
};

// The sections shown, in the user's order: all of them while editing, the play-hidden
// ones left out while play mode is on.
QStringList visibleSheetSections(const QStringList& order, bool playMode, bool editing);
// "Play" (view mode only), the visible sections, then "Images" and "Sharing".
QList<JumpTarget> sheetJumpTargets(const QStringList& order, bool playMode, bool editing);

// A player the sheet is shared with.
struct SheetShareEntry
{
    QString sharedWithUsername;
    QString permission; // "view" or "edit"
    QString sharedWithUuid;
    bool operator==(const SheetShareEntry&) const = default;
};

// The outgoing shares of one character, in the order of the list.
QList<SheetShareEntry> sheetShareEntries(const std::vector<SharedItem>& items, const QString& characterUuid);

// Whether the character is among the pins.
bool isCharacterPinned(const std::vector<EntityPin>& pins, const QString& characterUuid);

// The race line, else the sheet's name, else the record's name.
QString sheetTitle(const SheetData& sheet, const Character& character);

} // namespace rurevuru
