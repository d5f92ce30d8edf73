#pragma once

#include "data/documents/session_hub_meta.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace rurevuru {

// The plain rules of the session page's tools: how typed text becomes an entry and how an
// entry or a count reads. No widgets, so each can be checked on its own.
struct SessionTools
{
    // The lines of a poll's options: split at line breaks, trimmed, blanks dropped, and a
    // line equal to an earlier one when case is ignored dropped (the first stays as typed).
    static QStringList cleanPollOptions(const QString& text);
    static constexpr int kMinPollOptions = 2;
    static constexpr int kMaxPollOptions = 12;
    // What keeps a poll from being created, said at its field; empty when nothing does.
    static QString pollQuestionProblem(const QString& question);
    static QString pollOptionsProblem(const QStringList& cleanOptions);
    // "question · N options": always the plural, 0 when the options are not a list.
    static QString pollLine(const Json& poll);

    // "No gifts handed out yet this session.", "1 gift this session.", "7 gifts …".
    static QString giftCount(std::size_t gifts);
    // "name → character_name (type)".
    static QString giftLine(const Json& gift);

    // Where "Search" goes for the query: the reference catalog's standard entries, the
    // trimmed query encoded as a URI component (a "+" must not read as a space there).
    static QString catalogSearchLocation(const QString& query);

    // The status line of Stars & Wishes from the server's count of replies.
    static QString starsStatus(std::int64_t count, bool prompted);
    // Puts the author's new reply first, in place of any earlier one under that name.
    static void shareReply(SessionHubMeta::Entries& replies, const QString& author, Json reply);
    // The lines under a reply's author: "★ star" and "☆ wish", each left out when blank.
    static QString replyLines(const Json& reply);

    // The file name of a handout's copy: the upload's milliseconds, "_", the picked name.
    static QString handoutFileName(std::int64_t millis, const QString& pickedPath);

    // Takes out of the document the entry a list showed at `row` of `shown`: the same entry
    // where it still stands, else the first equal one. False when it is gone already.
    static bool removeShown(SessionHubMeta::Entries& document, const SessionHubMeta::Entries& shown, int row);

    // A field of an entry as shown: its text form, or the fallback when absent or null.
    static QString textOr(const Json& entry, std::string_view key, const QString& fallback);
};

} // namespace rurevuru
