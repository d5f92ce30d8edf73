/*
 * Keeps the feedback form's length rules and its list of types; lengths and positions count UTF-16
 * units, so a surrogate pair counts as two.
 */
#include "features/help/feedback_rules.h"

#include <algorithm>

namespace rurevuru {

std::optional<QString> FeedbackRules::problem(const QString& trimmedMessage)
{
    if (trimmedMessage.size() < kMinLength)
        return QStringLiteral("Write at least 10 characters.");
    return std::nullopt;
}

FeedbackRules::Cut FeedbackRules::cut(const QString& text, int caret)
{
    const int excess = int(text.size()) - kMaxLength;
    if (excess <= 0)
        return {};
    int end = std::clamp(caret, 0, int(text.size()));
    // With fewer characters before the caret than must go, start would fall below zero, so the end
    // is cut instead.
    if (end < excess)
        end = int(text.size());
    // With 4005 characters and the caret at 3000, excess is 5 and positions 2995 to 2999 go.
    int start = end - excess;
    // Keeping a high surrogate without its low half would leave a broken character.
    if (start > 0 && text.at(start - 1).isHighSurrogate() && text.at(start).isLowSurrogate())
        --start;
    // After a step back the count is one more than the excess, leaving 3999.
    return {start, end - start};
}

QString FeedbackRules::counter(int length)
{
    return QString::number(length) + QLatin1Char('/') + QString::number(kMaxLength);
}

const QList<FeedbackCategory>& feedbackCategories()
{
    static const QList<FeedbackCategory> categories = {
        {QStringLiteral("question"), QStringLiteral("Question")},
        {QStringLiteral("bug"), QStringLiteral("Bug")},
        {QStringLiteral("idea"), QStringLiteral("Idea")},
        {QStringLiteral("other"), QStringLiteral("Other")},
    };
    return categories;
}

} // namespace rurevuru
