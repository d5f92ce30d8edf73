#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace rurevuru {

struct Contact;

// What links the user to a contact, read from the contact's connections document: one line
// per kind of link that names anything, in a fixed order.
struct ContactConnections
{
    struct Line
    {
        QString label; // "Campaigns:", "Shared with you:", "You shared:"
        QStringList names;
    };
    QList<Line> lines;

    // Text that is not a JSON object reads as no links; in each list only objects with a
    // non-blank name count.
    static ContactConnections read(const QString& dataJson);
    // The cell's text when there are no lines: "Added by you" for a contact the user saved.
    static QString noneText(const Contact& contact);
};

} // namespace rurevuru
