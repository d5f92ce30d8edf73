/*
 * Checks the feedback form's text rules without any widget: which messages are refused, and which
 * slice of an overlong text is cut away for a given caret. Both tests run a table of cases through
 * static functions and compare exact results, so a changed wording or limit fails here.
 */
#include "features/help/feedback_rules.h"

#include <gtest/gtest.h>

namespace rurevuru {
namespace {

TEST(FeedbackRules, MessagesShorterThanTenCharactersAreRefused)
{
    // The padded cases are trimmed before the call, so nine digits between spaces count as 9 and
    // are refused, while ten pass.
    const struct
    {
        QString message;
        bool refused;
    } cases[] = {
        {QString(), true},
        {QStringLiteral("         ").trimmed(), true},
        {QStringLiteral("  123456789  ").trimmed(), true},
        {QStringLiteral("  1234567890  ").trimmed(), false},
        {QString(4000, QLatin1Char('x')), false},
    };
    for (const auto& c : cases) {
        const auto problem = FeedbackRules::problem(c.message);
        EXPECT_EQ(problem.has_value(), c.refused) << c.message.toStdString();
        if (problem) {
            EXPECT_EQ(*problem, QStringLiteral("Write at least 10 characters."));
        }
    }
}

TEST(FeedbackRules, TheCutTakesOutWhatWentPastTheLimitBeforeTheCaret)
{
    const QString full(4000, QLatin1Char('a'));
    const QString emoji = QStringLiteral("😀"); // two UTF-16 units
    const struct
    {
        const char* name;
        QString text;
        int caret;
        // Start and count in UTF-16 units; {} cuts nothing. The overflow is taken from just before
        // the caret: 4001 units with the caret at 11 give {10, 1}. In the last case 4002 units are
        // 2 over, but a cut at 4000 would split the emoji at 3999, so it becomes {3999, 3}.
        FeedbackRules::Cut cut;
    } cases[] = {
        {"fits", full, 4000, {}},
        {"typed at the end", full + QLatin1Char('b'), 4001, {4000, 1}},
        {"typed in the middle", full.left(10) + QLatin1Char('b') + full.mid(10), 11, {10, 1}},
        {"a paste of 4001 keeps the first 4000", QString(4001, QLatin1Char('p')), 4001, {4000, 1}},
        {"an emoji across the limit goes whole", full.left(3999) + emoji, 4001, {3999, 2}},
        {"a caret not after the change cuts the end", full + QStringLiteral("zz"), 0, {4000, 2}},
        {"never half a pair", full.left(3998) + emoji + emoji, 4002, {4000, 2}},
        {"a pair straddling the cut goes whole", full.left(3999) + emoji + QLatin1Char('c'), 4002, {3999, 3}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FeedbackRules::cut(c.text, c.caret), c.cut) << c.name;
        const FeedbackRules::Cut cut = FeedbackRules::cut(c.text, c.caret);
        QString kept = c.text;
        kept.remove(cut.start, cut.count);
        EXPECT_LE(kept.size(), FeedbackRules::kMaxLength) << c.name;
        EXPECT_EQ(kept.toUtf8().size(), QString::fromUtf8(kept.toUtf8()).toUtf8().size()) << c.name;
    }
    EXPECT_EQ(FeedbackRules::counter(12), QStringLiteral("12/4000"));
}

} // namespace
} // namespace rurevuru
