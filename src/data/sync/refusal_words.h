#pragma once

#include <QString>

namespace rurevuru::refusal_words {

// What a server's refusal of one record says, in words a user reads: without the list and
// identifier it names the record by ("characters 6f1c…: "), with field names as words, no
// full stop at its end and its first letter as the server wrote it, so that it reads inside
// a sentence ("nested too deeply", "a combatant's hit points must be a number"). A reply
// that is not text (a JSON document) or says nothing gives an empty text. `key` is the
// record's identifier, never shown.
QString of(const QString& message, const QString& key = QString());

// The reason as a sentence on its own: first letter upper case, a full stop at its end.
QString sentence(const QString& reason);

} // namespace rurevuru::refusal_words
