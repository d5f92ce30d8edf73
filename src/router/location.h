#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace rurevuru {

// Query pairs in the order they were written; a key may repeat.
using QueryItems = QList<QPair<QString, QString>>;

// One place in the program: a path and an optional query, as screens write them
// ("/calendar?scope=abc"). The path keeps its percent escapes, so that an escaped "/"
// inside an identifier cannot split a segment; `segments()` gives the decoded segments.
// Query keys and values are held decoded.
struct Location
{
    QString path = QStringLiteral("/");
    QueryItems query;

    // Reads "path?query#fragment". The fragment is dropped; an empty or relative path
    // is taken from the root; trailing slashes are dropped ("/characters/" and
    // "/characters" are the same place). In the query, pairs are split at "&" and the
    // first "=", "+" reads as a space, percent escapes are decoded (an invalid escape is
    // kept as written) and empty pairs are skipped.
    static Location parse(const QString& text);

    // The decoded path segments, without empty ones at the start or the end.
    QStringList segments() const;

    // The value of the first pair with exactly this key, or nothing.
    std::optional<QString> queryValue(const QString& key) const;

    // The path, then "?" and the query pairs percent-encoded when there are any.
    QString toString() const;

    bool operator==(const Location& other) const = default;
};

// Percent-decodes UTF-8 text; with `plusIsSpace` a "+" reads as a space first.
QString percentDecode(const QString& text, bool plusIsSpace);

// An identifier as one path segment: everything but letters, digits and "-._~" escaped,
// so that stored text can never step into another route.
QString pathSegment(const QString& text);

} // namespace rurevuru
