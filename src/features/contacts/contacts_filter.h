#pragma once

#include <QString>

namespace rurevuru {

struct Contact;

// Which contacts the page lists: the filter field's text, matched in the user name, and the
// favourites switch.
struct ContactsFilter
{
    // What the list shows in place of rows, by what hid them.
    enum class Empty { noContacts, noFavorites, noMatch };

    QString text; // trimmed and lower-cased
    bool favoritesOnly = false;

    static ContactsFilter of(const QString& fieldText, bool favoritesOnly);
    bool keeps(const Contact& contact) const;
    Empty emptyState() const;

    // The switch's label, with the number of favourites over every contact.
    static QString switchLabel(int favorites);
    // The no-match message, quoting the field's text as typed.
    static QString noMatchMessage(const QString& fieldText);
};

} // namespace rurevuru
