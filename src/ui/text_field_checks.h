#pragma once

#include <QString>

namespace rurevuru {

class AppTextField;

// Holds a one-line field to `limit` characters (UTF-16 units, never splitting a pair). What
// goes past it, a long paste or a longer stored text, is cut, and the field says so through
// setFieldError until the next edit that fits; a field that only stops typing at its limit
// would drop a paste's tail without a word. A validator the field already has keeps judging
// its text, after the cut.
void limitFieldText(AppTextField* field, int limit);

// The line a limited field shows after it cut a text.
QString textCutProblem(int limit);

// The line a name field shows while it holds nothing but spaces.
QString nameMissingProblem();

// Says at the field that a name is needed when it holds nothing but spaces, and clears
// that once it holds one; returns whether it holds one.
bool checkNameGiven(AppTextField* field);

} // namespace rurevuru
