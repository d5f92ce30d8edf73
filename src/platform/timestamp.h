#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class QDate;
class QDateTime;

namespace rurevuru {

// One instant with microsecond precision, and whether it is meant as UTC or as local
// time. QDateTime drops microseconds, so every time text the program reads or writes
// passes through this type; QDateTime is used only to convert local wall time.
class Timestamp
{
public:
    Timestamp() = default;

    static Timestamp fromUtcMicros(std::int64_t micros) { return Timestamp(micros, true); }
    static Timestamp fromLocalMicros(std::int64_t micros) { return Timestamp(micros, false); }
    static Timestamp fromDateTime(const QDateTime& dateTime);

    // Reads an ISO-8601 text: a date ("2025-03-01" or "20250301"), optionally "T" or a
    // space and a time (hours, minutes and seconds with a fraction, the later ones
    // optional), optionally "Z" or a signed offset. Without a zone it is local time.
    // Returns nothing when the text does not have that shape.
    static std::optional<Timestamp> parse(const QString& text);

    // Milliseconds always, microseconds only when not zero, "Z" only for UTC;
    // a local timestamp is written as local wall time without a zone.
    QString toIso() const;

    std::int64_t microsSinceEpoch() const { return m_micros; }
    std::int64_t millisSinceEpoch() const;
    bool isUtc() const { return m_utc; }

    Timestamp toUtc() const { return Timestamp(m_micros, true); }
    Timestamp toLocal() const { return Timestamp(m_micros, false); }
    QDateTime toDateTime() const;
    // The local calendar day of the instant, as toLocal().toDateTime().date() gives it, from
    // the remembered offsets of the zone instead of a question to the system each time (a
    // list reads several per row).
    QDate localDate() const;

    // Same instant; the zone flag is not compared.
    bool operator==(const Timestamp& other) const { return m_micros == other.m_micros; }
    auto operator<=>(const Timestamp& other) const { return m_micros <=> other.m_micros; }

private:
    Timestamp(std::int64_t micros, bool utc) : m_micros(micros), m_utc(utc) {}

    std::int64_t m_micros = 0;
    bool m_utc = true;
};

} // namespace rurevuru
