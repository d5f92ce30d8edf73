#pragma once

#include <QString>
#include <QStringList>

class QPushButton;

namespace rurevuru {

class AppTextField;
class TextLabel;

// The entries of a text kept one per line: the whole text trimmed, split at line feeds (a
// carriage return before one is dropped), and only the lines not blank after trimming, each
// with its own blanks. A blank text has none.
QStringList nonBlankLines(const QString& text);

// The muted line an empty list shows in its place.
TextLabel* emptyListLine(const QString& text);

// The small outlined "Remove" button at the end of a list row.
QPushButton* removeEntryButton();

// A free-text field that grows from minLines to maxLines lines.
AppTextField* multiLineField(const QString& label, const QString& initial, int minLines, int maxLines);

// The semibold caption above a list of chips ("Languages").
TextLabel* listCaption(const QString& text);

} // namespace rurevuru
