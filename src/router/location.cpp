/*
 * Turns location text into a path with decoded query pairs, and back into text. Parsing cuts off
 * the fragment, then the query, and normalises what is left as the path. The path stays escaped
 * until segments() splits it, while query parts are decoded as soon as they are split, so
 * toString() encodes only the query and copies the path unchanged.
 */
#include "router/location.h"

#include <QByteArray>
#include <QUrl>

namespace rurevuru {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // No digit has this value, so percentDecode can tell a bad escape from a zero.
    return -1;
}

QString normalizedPath(QString path)
{
    if (!path.startsWith(QLatin1Char('/'))) {
        path.prepend(QLatin1Char('/'));
    }
    // The size check keeps the root: "//" is cut to "/" and the loop stops there.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    return path;
}

QueryItems parseQuery(const QString& text)
{
    QueryItems items;
    const QStringList pairs = text.split(QLatin1Char('&'), Qt::SkipEmptyParts);
    for (const QString& pair : pairs) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? pair : pair.left(eq);
        // Text after a second "=" stays in the value: "a=b=c" gives "a" and "b=c". A key without
        // "=" is kept with an empty value.
        const QString value = eq < 0 ? QString() : pair.mid(eq + 1);
        // Decoding waits until after the split, so an escaped "%26" or "%3D" cannot end a key or
        // value.
        items.append({percentDecode(key, true), percentDecode(value, true)});
    }
    return items;
}

QString encodeQueryPart(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

QString percentDecode(const QString& text, bool plusIsSpace)
{
    // Works on bytes because one character may take several escapes: "%C3%A9" is two bytes that
    // only fromUtf8 can join.
    const QByteArray in = text.toUtf8();
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '+' && plusIsSpace) {
            out.append(' ');
            continue;
        }
        // Needs two more bytes, so a "%4" at the end is copied as written. "%41" gives 4 * 16 + 1
        // = 65, the letter "A".
        if (c == '%' && i + 2 < in.size()) {
            const int hi = hexValue(in[i + 1]);
            const int lo = hexValue(in[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.append(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.append(c);
    }
    return QString::fromUtf8(out);
}

Location Location::parse(const QString& text)
{
    QString rest = text;
    // Cut before the search for "?", so "/a#b?c=1" has no query.
    const qsizetype hash = rest.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        rest.truncate(hash);
    }
    Location location;
    const qsizetype question = rest.indexOf(QLatin1Char('?'));
    if (question >= 0) {
        location.query = parseQuery(rest.mid(question + 1));
        rest.truncate(question);
    }
    location.path = normalizedPath(rest);
    return location;
}

QStringList Location::segments() const
{
    QStringList raw = path.split(QLatin1Char('/'));
    while (!raw.isEmpty() && raw.first().isEmpty()) {
        raw.removeFirst();
    }
    while (!raw.isEmpty() && raw.last().isEmpty()) {
        raw.removeLast();
    }
    QStringList decoded;
    decoded.reserve(raw.size());
    for (const QString& segment : raw) {
        decoded.append(percentDecode(segment, false));
    }
    return decoded;
}

std::optional<QString> Location::queryValue(const QString& key) const
{
    for (const auto& [k, v] : query) {
        if (k == key) {
            return v;
        }
    }
    return std::nullopt;
}

QString Location::toString() const
{
    if (query.isEmpty()) {
        return path;
    }
    QStringList pairs;
    pairs.reserve(query.size());
    for (const auto& [k, v] : query) {
        pairs.append(encodeQueryPart(k) + QLatin1Char('=') + encodeQueryPart(v));
    }
    return path + QLatin1Char('?') + pairs.join(QLatin1Char('&'));
}

QString pathSegment(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace rurevuru
