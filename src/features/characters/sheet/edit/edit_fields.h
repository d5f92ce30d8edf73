#pragma once

#include "data/json/json_fwd.h"

#include <QString>

#include <optional>

class QPushButton;
class QWidget;

namespace rurevuru {

class AppTextField;

// A whole number as the edit forms read typed text: a leading sign allowed; anything else,
// the empty text included, gives the fallback. The clamp, when given, is applied last.
int parseWholeNumber(const QString& text, int fallback, std::optional<std::pair<int, int>> clamp = {});

// The whole part of a stored number, or the fallback when the value is no number.
int storedWholeNumber(const Json& value, int fallback);

// A labelled field for whole numbers: digits only, unless it takes a sign (then unfiltered).
AppTextField* numberField(const QString& label, int initial, bool takesSign = false,
                          const QString& description = {});
AppTextField* textField(const QString& label, const QString& initial, const QString& hint = {},
                        bool required = false);

// The small outlined button that adds an entry, with its leading plus.
QPushButton* addEntryButton(const QString& text);

} // namespace rurevuru
