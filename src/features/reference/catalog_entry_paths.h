#pragma once

#include <QString>

namespace rurevuru {

// The page of one catalog entry: the identifier as one path segment, then the filter and
// kind the user came with, each left out when empty (and the "?" with them).
QString catalogEntryPath(const QString& uuid, const QString& filter, const QString& kind);

// The reference list of a filter and kind; both keys are always written, even empty.
QString catalogListPath(const QString& filter, const QString& kind);

// "Spells", "Homebrew" for the empty kind, "Feats" for a kind we do not know.
QString catalogKindPlural(const QString& kind);
// "Spell", "Entry" for the empty kind, "Feat" for a kind we do not know.
QString catalogKindSingular(const QString& kind);

} // namespace rurevuru
