/*
 * Decides which contacts are listed and which reason is given when none are. of() trims and
 * lower-cases the typed text once; keeps() lower-cases only the user name, so text set any other
 * way must already be lower-case to match.
 */
#include "features/contacts/contacts_filter.h"

#include "data/store/models.h"

namespace rurevuru {

ContactsFilter ContactsFilter::of(const QString& fieldText, bool favoritesOnly)
{
    return {fieldText.trimmed().toLower(), favoritesOnly};
}

bool ContactsFilter::keeps(const Contact& contact) const
{
    if (favoritesOnly && !contact.isFavorite)
        return false;
    return text.isEmpty() || contact.username.toLower().contains(text);
}

ContactsFilter::Empty ContactsFilter::emptyState() const
{
    // Text outranks the switch: "bob" with favourites on gives noMatch, not noFavorites.
    if (!text.isEmpty())
        return Empty::noMatch;
    return favoritesOnly ? Empty::noFavorites : Empty::noContacts;
}

QString ContactsFilter::switchLabel(int favorites)
{
    return favorites == 0 ? QStringLiteral("Favorites")
                          : QStringLiteral("Favorites (") + QString::number(favorites) + QLatin1Char(')');
}

QString ContactsFilter::noMatchMessage(const QString& fieldText)
{
    return QStringLiteral("No contacts match \u201C") + fieldText + QStringLiteral("\u201D.");
}

} // namespace rurevuru
