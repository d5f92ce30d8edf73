/*
 * Builds the in-app paths of catalog entries and lists, and turns a kind into the words shown for
 * it. The words come from a fixed table; a kind outside it gets a label made from its own name, so
 * the label functions need no error result.
 */
#include "features/reference/catalog_entry_paths.h"

#include "data/remote/api_config.h"
#include "router/location.h"

#include <QStringList>

#include <array>
#include <optional>

namespace rurevuru {
namespace {

struct KindLabels
{
    // These point at string literals, so the copy that knownKind() returns stays valid.
    const char* kind;
    const char* plural;
    const char* singular;
};

// clang-format off
constexpr std::array<KindLabels, 8> kKindLabels{{
    {"race",       "Races",       "Race"},
    {"class",      "Classes",     "Class"},
    {"background", "Backgrounds", "Background"},
    {"spell",      "Spells",      "Spell"},
    {"item",       "Items",       "Item"},
    {"monster",    "Monsters",    "Monster"},
    {"condition",  "Conditions",  "Condition"},
    {"skill",      "Skills",      "Skill"},
}};
// clang-format on

std::optional<KindLabels> knownKind(const QString& kind)
{
    for (const KindLabels& labels : kKindLabels) {
        // The match is case-sensitive: "Spell" is not found and takes the callers' fallback.
        if (kind == QLatin1String(labels.kind))
            return labels;
    }
    return std::nullopt;
}

// The first character upper-cased, a character outside the basic plane included.
QString capitalised(const QString& text)
{
    if (text.isEmpty())
        return text;
    // A character outside the basic plane fills two QChars, and both must go to toUpper()
    // together; a lone high surrogate is taken as one.
    const qsizetype first = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(first).toUpper() + text.mid(first);
}

QString queryValue(const QString& text)
{
    return QString::fromLatin1(ApiConfig::formEncode(text));
}

} // namespace

// Empty values are left out: "u1" with "srd" and "spell" gives
// "/reference/entry/u1?filter=srd&kind=spell", and without both there is no "?".
QString catalogEntryPath(const QString& uuid, const QString& filter, const QString& kind)
{
    QStringList pairs;
    if (!filter.isEmpty())
        pairs << QStringLiteral("filter=") + queryValue(filter);
    if (!kind.isEmpty())
        pairs << QStringLiteral("kind=") + queryValue(kind);
    // A served or imported identifier may hold "/", "?" or "#": escaped, it stays one segment.
    QString path = QStringLiteral("/reference/entry/") + pathSegment(uuid);
    if (!pairs.isEmpty())
        path += QLatin1Char('?') + pairs.join(QLatin1Char('&'));
    return path;
}

// Both pairs are written even when empty, so a list of every kind ends in "&kind=".
QString catalogListPath(const QString& filter, const QString& kind)
{
    return QStringLiteral("/reference?filter=") + queryValue(filter) + QStringLiteral("&kind=") +
           queryValue(kind);
}

QString catalogKindPlural(const QString& kind)
{
    if (kind.isEmpty())
        return QStringLiteral("Homebrew");
    if (const auto labels = knownKind(kind))
        return QString::fromLatin1(labels->plural);
    // The fallback just adds an "s": "vehicle" becomes "Vehicles". A kind with an irregular plural
    // needs a row in the table, as "class" has.
    return capitalised(kind) + QLatin1Char('s');
}

QString catalogKindSingular(const QString& kind)
{
    if (kind.isEmpty())
        return QStringLiteral("Entry");
    if (const auto labels = knownKind(kind))
        return QString::fromLatin1(labels->singular);
    return capitalised(kind);
}

} // namespace rurevuru
