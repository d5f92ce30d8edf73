/*
 * Turns what is typed on the session page into entries, and entries and counts into the text shown
 * for them. The functions keep no state: each works from its arguments alone, and only the two
 * that change an entry list, by sharing a reply or removing a row, write to what they are given.
 * The line builders read entry fields through one null-tolerant helper, so an incomplete entry
 * still gives a line. Poll options have to be cleaned before they are checked, because the limits
 * count different options, not typed lines.
 */
#include "features/sessions/session_tools.h"

#include "data/json/json_util.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <algorithm>

namespace rurevuru {

// Comparison uses a lower-case copy, while the result keeps the typed case and order: "Red", " red
// ", "" and "Blue" on four lines give "Red" and "Blue".
QStringList SessionTools::cleanPollOptions(const QString& text)
{
    QStringList options;
    QSet<QString> seen;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")));
    for (const QString& line : lines) {
        const QString option = line.trimmed();
        if (option.isEmpty())
            continue;
        const QString folded = option.toLower();
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        options.append(option);
    }
    return options;
}

QString SessionTools::pollQuestionProblem(const QString& question)
{
    return question.trimmed().isEmpty() ? QStringLiteral("Question is required.") : QString();
}

// Expects the output of cleanPollOptions; raw lines would let blanks and repeats count. Both
// limits are inclusive, so 2 and 12 options pass while 1 and 13 do not.
QString SessionTools::pollOptionsProblem(const QStringList& cleanOptions)
{
    if (cleanOptions.size() < kMinPollOptions)
        return QStringLiteral("Add at least %1 different options.").arg(kMinPollOptions);
    if (cleanOptions.size() > kMaxPollOptions)
        return QStringLiteral("Keep it to %1 different options or fewer.").arg(kMaxPollOptions);
    return QString();
}

QString SessionTools::textOr(const Json& entry, std::string_view key, const QString& fallback)
{
    const Json& value = json::member(entry, key);
    // Only null takes the fallback; a stored empty string is a value and does not.
    return value.is_null() ? fallback : json::textOf(value);
}

QString SessionTools::pollLine(const Json& poll)
{
    const Json& options = json::member(poll, "options");
    const std::size_t count = options.is_array() ? options.size() : 0;
    return textOr(poll, "question", QString()) + QStringLiteral(" · ") + QString::number(count) +
           QStringLiteral(" options");
}

QString SessionTools::giftCount(std::size_t gifts)
{
    if (gifts == 0)
        return QStringLiteral("No gifts handed out yet this session.");
    return QString::number(gifts) + QStringLiteral(" gift") + (gifts == 1 ? QString() : QStringLiteral("s")) +
           QStringLiteral(" this session.");
}

QString SessionTools::giftLine(const Json& gift)
{
    return textOr(gift, "name", QString()) + QStringLiteral(" → ") +
           textOr(gift, "character_name", QString()) + QStringLiteral(" (") +
           textOr(gift, "type", QString()) + QLatin1Char(')');
}

QString SessionTools::catalogSearchLocation(const QString& query)
{
    // Encoding keeps the query inside the q parameter: "fire & ice" becomes "fire%20%26%20ice", so
    // its "&" cannot begin another parameter. The encoded bytes are plain ASCII, which makes the
    // Latin-1 conversion lossless.
    return QStringLiteral("/reference?filter=srd&q=") +
           QString::fromLatin1(QUrl::toPercentEncoding(query.trimmed()));
}

QString SessionTools::starsStatus(std::int64_t count, bool prompted)
{
    // A negative count reads the same as no replies.
    if (count <= 0) {
        return prompted ? QStringLiteral("Nobody has replied yet. Waiting on the table.")
                        : QStringLiteral("Nobody has replied yet. The GM can ask players so everyone gets a "
                                         "notification.");
    }
    return QString::number(count) + (count == 1 ? QStringLiteral(" reply") : QStringLiteral(" replies")) +
           QStringLiteral(" so far.");
}

void SessionTools::shareReply(SessionHubMeta::Entries& replies, const QString& author, Json reply)
{
    // Names are compared exactly, case included. Erasing before inserting keeps the new reply from
    // being removed along with the old one.
    std::erase_if(replies, [&](const Json& entry) { return textOr(entry, "author", QString()) == author; });
    replies.insert(replies.begin(), std::move(reply));
}

QString SessionTools::replyLines(const Json& reply)
{
    QStringList lines;
    const QString star = textOr(reply, "star", QString());
    const QString wish = textOr(reply, "wish", QString());
    // Trimming only decides whether the line is blank; the text shown keeps its stored spacing.
    if (!star.trimmed().isEmpty())
        lines << QStringLiteral("★ ") + star;
    if (!wish.trimmed().isEmpty())
        lines << QStringLiteral("☆ ") + wish;
    return lines.join(QLatin1Char('\n'));
}

QString SessionTools::handoutFileName(std::int64_t millis, const QString& pickedPath)
{
    return QString::number(millis) + QLatin1Char('_') + QFileInfo(pickedPath).fileName();
}

bool SessionTools::removeShown(SessionHubMeta::Entries& document, const SessionHubMeta::Entries& shown,
                               int row)
{
    // The negative test has to come before the cast, which would turn -1 into a huge index.
    if (row < 0 || std::size_t(row) >= shown.size())
        return false;
    const Json& entry = shown[std::size_t(row)];
    auto at = document.end();
    // Trying the same position first matters for equal entries: in A, B, A, removing row 2 leaves
    // A, B, while a plain search would take the first A and leave B, A. The search serves a
    // document whose entries have shifted since the list was drawn.
    if (std::size_t(row) < document.size() && document[std::size_t(row)] == entry)
        at = document.begin() + row;
    else
        at = std::find(document.begin(), document.end(), entry);
    if (at == document.end())
        return false;
    document.erase(at);
    return true;
}

} // namespace rurevuru
