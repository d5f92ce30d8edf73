#pragma once

#include "data/json/json_util.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <optional>

namespace rurevuru::test {

// One request as the fake server read it off the wire.
struct RecordedRequest
{
    QByteArray method;
    QString path;                         // percent-decoded, e.g. "/api/desktop/ping"
    QByteArray query;                     // exactly as sent, without the "?"
    QString endpoint;                     // the path below "/api/desktop/", "" when outside it
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    bool hasHeader(const QByteArray& name) const { return headers.contains(name.toLower()); }
    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    // The body as JSON; null when it is not JSON.
    Json json() const { return json::tryParse(body.toStdString()).value_or(Json()); }
};

// How the fake server answers one request.
struct ScriptedReply
{
    enum class Mode {
        answer,   // status line, headers and the whole body
        hang,     // read the request, then never answer
        drop,     // read the request, then close the connection without a word
        truncate, // headers announcing the whole body, half of it, then silence
    };

    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    int delayMs = 0; // wait this long before answering
    Mode mode = Mode::answer;
    // Sent as the Content-Length header instead of the body's length; an empty text
    // leaves the header out.
    std::optional<QByteArray> contentLength;
    QList<QPair<QByteArray, QByteArray>> headers; // further headers, in order
    // Only the status line and headers go out (the answer to a HEAD request).
    bool headOnly = false;

    static ScriptedReply json(int status, const Json& body)
    {
        ScriptedReply reply;
        reply.status = status;
        reply.body = QByteArray::fromStdString(json::dumpCompact(body));
        return reply;
    }
    static ScriptedReply text(int status, QByteArray contentType, QByteArray body)
    {
        ScriptedReply reply;
        reply.status = status;
        reply.contentType = std::move(contentType);
        reply.body = std::move(body);
        return reply;
    }
    static ScriptedReply withMode(Mode mode)
    {
        ScriptedReply reply = json(200, Json{{"ok", true}});
        reply.mode = mode;
        return reply;
    }
    static ScriptedReply hang() { return withMode(Mode::hang); }
    static ScriptedReply drop() { return withMode(Mode::drop); }
    static ScriptedReply truncated() { return withMode(Mode::truncate); }

    // An answer to a HEAD request: no body, the length header as given (none when empty).
    static ScriptedReply head(int status, QByteArray contentLength = {})
    {
        ScriptedReply reply;
        reply.status = status;
        reply.contentType = "application/octet-stream";
        reply.contentLength = std::move(contentLength);
        return reply;
    }

    ScriptedReply delayed(int ms) const
    {
        ScriptedReply copy = *this;
        copy.delayMs = ms;
        return copy;
    }
};

} // namespace rurevuru::test
