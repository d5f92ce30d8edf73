#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace rurevuru {

// What a confirmed event form hands back: the texts trimmed, local times without a zone.
struct EventFormResult
{
    QString action = QStringLiteral("save");
    QString title;
    QDateTime startsAt;
    QDateTime endsAt;
    std::optional<QString> campaignUuid;
    QString location;
    QString notes;
};

// The values of the event form while it is open.
struct EventFormDialogState
{
    static constexpr int kTextLimit = 160;

    QString title;
    QString location;
    QString notes;
    QDate day;
    QTime start = QTime(19, 0);
    QTime end = QTime(22, 0);
    std::optional<QString> campaignUuid;

    // "03/07/2025" and "07:00 PM", in English whatever the system's language.
    static QString dateFmt(QDate date);
    static QString timeFmt(QTime time);

    // The local date-time of the date's day at the time's hour and minute.
    static QDateTime combine(QDate date, QTime time);
    // Whether the form may be scheduled: its trimmed title is not empty.
    bool canSchedule() const { return !title.trimmed().isEmpty(); }
    // The result; an end before the start moves to the next day, an equal one stays.
    EventFormResult pop() const;
};

} // namespace rurevuru
