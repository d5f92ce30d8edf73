#pragma once

#include <QString>

#include <cstdint>
#include <limits>

namespace rurevuru {

class AppField;
class AppTextField;

enum class WholeNumberFit {
    fits,
    // Not a whole number at all (blank, letters): the caller's default applies.
    notNumber,
    tooLarge,
    tooSmall,
};

// The range a character sheet keeps its whole numbers in: every form that writes a sheet's or
// a combatant's number (the creator, the combat tracker) refuses what lies outside it.
inline constexpr std::int64_t kSheetNumberMin = std::numeric_limits<int>::min();
inline constexpr std::int64_t kSheetNumberMax = std::numeric_limits<int>::max();

// What a number field can hold of the text typed into it. Digits too many for any integer
// still count as a number, only one too large (or too small) for the range.
WholeNumberFit wholeNumberFit(const QString& text,
                              std::int64_t low = std::numeric_limits<std::int64_t>::min(),
                              std::int64_t high = std::numeric_limits<std::int64_t>::max());

// The line a field shows for a number it cannot hold; empty when it can hold it.
QString wholeNumberProblem(WholeNumberFit fit);

// A problem with what a field holds, shown under its input in the destructive colour in place
// of its description (which comes back once the problem is cleared with an empty text).
void setFieldError(AppField* field, const QString& error);
QString fieldError(const AppField* field);

// Shows at the field whether it can hold the number typed into it, and returns whether it
// can (text that is not a number at all passes: the form's default stands for it).
bool checkNumberField(AppTextField* field, std::int64_t low = std::numeric_limits<std::int64_t>::min(),
                      std::int64_t high = std::numeric_limits<std::int64_t>::max());

} // namespace rurevuru
