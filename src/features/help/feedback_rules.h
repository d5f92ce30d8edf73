#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace rurevuru {

// The checks of the feedback form, apart from its widgets.
struct FeedbackRules
{
    static constexpr int kMaxLength = 4000;
    static constexpr int kMinLength = 10;

    // The refusal for a message (already trimmed) too short to send; none when it may go.
    static std::optional<QString> problem(const QString& trimmedMessage);

    // The characters to take out of an over-long text so it holds at most kMaxLength: those
    // just before the caret (what was just typed or pasted), else the end, never half of a
    // surrogate pair. count is 0 when the text fits.
    struct Cut
    {
        int start = 0;
        int count = 0;
        bool operator==(const Cut&) const = default;
    };
    static Cut cut(const QString& text, int caret);

    // The counter under the message field, "n/4000".
    static QString counter(int length);
};

// The feedback types, in the order the form offers them: the value sent and the label.
struct FeedbackCategory
{
    QString value;
    QString label;
};
const QList<FeedbackCategory>& feedbackCategories();

} // namespace rurevuru
