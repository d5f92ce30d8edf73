#pragma once

#include <QString>

namespace rurevuru {

struct SharedItem;

// What the shared-items page shows of one item, and which items each filter keeps.
struct SharedItemView
{
    enum class Filter { all, in, out };

    static bool keeps(Filter filter, const SharedItem& item);
    // The card's title and its description for the number of items the filter keeps.
    static QString title(Filter filter);
    static QString description(Filter filter, int count);

    // "Sheet · with me", ...; a kind the program does not know reads as an owned campaign.
    static QString typeLabel(const SharedItem& item);
    // The parts of the details document that hold something, joined by " · ", else "—".
    static QString details(const SharedItem& item);
    // The local date of the last change, "yyyy-MM-dd".
    static QString updatedText(const SharedItem& item);
    // Where the item opens; empty for a kind that opens nothing.
    static QString route(const SharedItem& item);
    // Whom an outgoing sheet is shared with, trimmed; empty when the details do not say.
    static QString recipientUuid(const SharedItem& item);
    static QString unshareQuestion(const SharedItem& item);
};

} // namespace rurevuru
