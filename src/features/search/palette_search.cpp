/*
 * Turns a typed query into the ranked rows of the palette. The query is trimmed and lower-cased
 * once, then the lists are filtered by name, each with its own cap and score bonus. Catalog
 * entries are matched by name first, and by kind, source or document text only when few names
 * match. The merged hits are sorted and cut to the total limit. The helpers that take q expect it
 * in lower case already. Labels, detail lines and routes of catalog rows draw on the entry's JSON
 * document, and one that is not an object counts as empty.
 */
#include "features/search/palette_search.h"

#include "data/remote/api_config.h"
#include "data/catalog/catalog_groups.h"
#include "data/json/json_util.h"
#include "router/location.h"

#include <algorithm>
#include <unordered_set>

namespace rurevuru {

namespace {

// The lists can deliver up to 8 + 6 + 6 + 6 + 16 = 42 hits together, so this limit does cut.
constexpr int kMaxHits = 28;
constexpr int kMaxCatalogHits = 16;
constexpr int kDeepWhenFewerThan = 12;
// Ends the deep scan early, which bounds the documents read for a common word, yet leaves more
// candidates than the 16 places so that the better ones can be picked.
constexpr int kMaxDeepMatches = 48;
constexpr qsizetype kTruncateLength = 80;

const QString kDot = QStringLiteral(" \u00B7 ");

// The text form of a document value: null reads as "", a string as itself.
QString textForm(const Json& value)
{
    return value.is_null() ? QString() : json::textOf(value);
}

// Valid JSON that is an array or a bare value is refused too, so callers can look up members
// without checking the type.
std::optional<Json> objectDocument(const QString& text)
{
    std::optional<Json> document = json::tryParse(text);
    if (!document || !document->is_object())
        return std::nullopt;
    return document;
}

// Returns false for two equal hits, as the sort requires of its comparison.
bool rankedBefore(const Hit& a, const Hit& b, const QString& aKey, const QString& bKey)
{
    if (a.score != b.score)
        return a.score > b.score;
    return aKey < bKey;
}

// Sorts by score, ties by the lower-case title in code-unit order.
void sortHits(std::vector<Hit>& list)
{
    // The lower-case title is made once for each hit and carried along, rather than twice in every
    // comparison. Hits equal in score and title keep the order in which the lists were appended.
    std::vector<std::pair<QString, Hit>> keyed;
    keyed.reserve(list.size());
    for (Hit& hit : list)
        keyed.emplace_back(hit.title.toLower(), std::move(hit));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return rankedBefore(a.second, b.second, a.first, b.first);
    });
    list.clear();
    for (auto& [key, hit] : keyed)
        list.push_back(std::move(hit));
}

// The first `limit` entries, in list order, whose lower-cased name contains q.
template <typename T, typename Name, typename Make>
void collect(std::span<const T> items, int limit, const QString& q, Name name, Make make,
             std::vector<Hit>& out)
{
    int taken = 0;
    for (const T& item : items) {
        if (taken == limit)
            return;
        // The callers' lambdas spell out a reference as their return type, so that no name is
        // copied just to be tested.
        const QString& text = name(item);
        if (!text.toLower().contains(q))
            continue;
        out.push_back(make(item, nameScore(text, q)));
        ++taken;
    }
}

QString route(const char* prefix, const QString& uuid)
{
    return QString::fromLatin1(prefix) + pathSegment(uuid);
}

} // namespace

// Built on the first call and shared afterwards. These hits skip the sorting, so they appear in
// the order written here and their score of 0 plays no part.
const std::vector<Hit>& defaultPageHits()
{
    static const std::vector<Hit> pages = {
        {57793, QStringLiteral("Dashboard"), QStringLiteral("Page \u00B7 Home"), QStringLiteral("/"), 0},
        {57764, QStringLiteral("Characters"), QStringLiteral("Page \u00B7 Open list"),
         QStringLiteral("/characters"), 0},
        {57439, QStringLiteral("All catalogs"), QStringLiteral("Page \u00B7 Reference"),
         QStringLiteral("/reference"), 0},
        {57557, QStringLiteral("Homebrew"), QStringLiteral("Page \u00B7 Custom catalogs"),
         QStringLiteral("/reference?filter=homebrew"), 0},
        {58053, QStringLiteral("5th Edition"), QStringLiteral("Page \u00B7 Official catalogs"),
         QStringLiteral("/reference?filter=srd"), 0},
        {58036, QStringLiteral("Combat"), QStringLiteral("Page \u00B7 Tracker"), QStringLiteral("/combat"),
         0},
    };
    return pages;
}

std::vector<Hit> hits(const QString& query, const PaletteLists& lists, const DataTextOf& dataTextOf)
{
    const QString q = query.trimmed().toLower();
    if (q.isEmpty())
        return defaultPageHits();
    // The bonuses order the lists within one grade of match: for a name starting with q, a
    // character gets 240, a campaign 230, an NPC 220, a contact 215 and a catalog entry 200. They
    // stay below the 100 between grades, so that catalog entry still beats a character that merely
    // contains q, at 140.
    std::vector<Hit> out;
    collect(
        lists.characters, 8, q, [](const Character& c) -> const QString& { return c.name; },
        [](const Character& c, int score) {
            return Hit{57764, c.name, QStringLiteral("Character \u00B7 Owned character"),
                       route("/characters/", c.uuid), score + 40};
        },
        out);
    collect(
        lists.campaigns, 6, q, [](const Campaign& c) -> const QString& { return c.name; },
        [](const Campaign& c, int score) {
            return Hit{57616, c.name, meta(QStringLiteral("Campaign"), truncate(c.notes)),
                       route("/campaigns/", c.uuid), score + 30};
        },
        out);
    collect(
        lists.npcs, 6, q, [](const Npc& n) -> const QString& { return n.name; },
        [](const Npc& n, int score) {
            const QString kind = n.isLite ? QStringLiteral("Lite NPC") : QStringLiteral("NPC");
            return Hit{58657, n.name, meta(QStringLiteral("NPC"), kind), route("/npcs/", n.uuid), score + 20};
        },
        out);
    collect(
        lists.contacts, 6, q, [](const Contact& c) -> const QString& { return c.username; },
        [](const Contact& c, int score) {
            return Hit{57500, c.username, QStringLiteral("Player \u00B7 Contact"),
                       QStringLiteral("/contacts"), score + 15};
        },
        out);
    std::vector<Hit> catalog = catalogHits(lists.catalog, q, dataTextOf);
    std::move(catalog.begin(), catalog.end(), std::back_inserter(out));
    sortHits(out);
    // Cut only after sorting, so that the lowest scores are dropped whichever list they came from.
    if (out.size() > std::size_t(kMaxHits))
        out.resize(kMaxHits);
    return out;
}

// The tests go from strict to loose, as an exact name would pass all three. For "fire", "Fire"
// gives 300, "Fireball" 200, "Wall of Fire" 100 and "Shield" 0.
int nameScore(const QString& name, const QString& q)
{
    const QString lower = name.toLower();
    if (lower == q)
        return 300;
    if (lower.startsWith(q))
        return 200;
    if (lower.contains(q))
        return 100;
    return 0;
}

// Fills up to 16 places, by name first. The deep pass runs only with fewer than 12 name matches:
// with 5 of them it can add up to 11 entries, and with 12 it does not run, so no document is
// searched.
std::vector<Hit> catalogHits(std::span<const CatalogEntry> entries, const QString& q,
                             const DataTextOf& dataTextOf)
{
    struct Match
    {
        // Points into the caller's list, which has to stay unchanged until the hits are built at
        // the end.
        const CatalogEntry* entry;
        int score;
        QString key;
    };
    std::vector<Match> named;
    std::unordered_set<QString> namedUuids;
    for (const CatalogEntry& entry : entries) {
        int score = nameScore(entry.name, q);
        if (score <= 0)
            continue;
        // Puts an official entry ahead of a homebrew one with an equal match, 200 against 195,
        // without dropping the latter to the next grade.
        if (entry.isHomebrew)
            score -= 5;
        named.push_back({&entry, score, entry.name.toLower()});
        namedUuids.insert(entry.uuid);
    }
    std::stable_sort(named.begin(), named.end(), [](const Match& a, const Match& b) {
        return a.score != b.score ? a.score > b.score : a.key < b.key;
    });
    if (named.size() > std::size_t(kMaxCatalogHits))
        named.resize(kMaxCatalogHits);

    if (named.size() < std::size_t(kDeepWhenFewerThan)) {
        std::vector<Match> deep;
        for (const CatalogEntry& entry : entries) {
            if (deep.size() == std::size_t(kMaxDeepMatches))
                break;
            // Already listed by name; without this check the entry could appear twice.
            if (namedUuids.count(entry.uuid) != 0)
                continue;
            if (const int score = catalogScoreDeep(entry, q, dataTextOf); score > 0)
                deep.push_back({&entry, score, {}});
        }
        // Equal scores stay in list order, which decides the ones that get the remaining places.
        std::stable_sort(deep.begin(), deep.end(),
                         [](const Match& a, const Match& b) { return a.score > b.score; });
        // Appending keeps the list sorted, because the best deep score of 50 is below the lowest
        // name score of 95.
        for (Match& match : deep) {
            if (named.size() == std::size_t(kMaxCatalogHits))
                break;
            named.push_back(std::move(match));
        }
    }

    std::vector<Hit> out;
    out.reserve(named.size());
    for (const Match& match : named)
        out.push_back(catalogHit(*match.entry, match.score));
    return out;
}

// The short fields come first and the document is read only when both miss, so an entry whose kind
// matches scores 40 even if its text would match as well. Without a text function the document is
// parsed on the spot.
int catalogScoreDeep(const CatalogEntry& entry, const QString& q, const DataTextOf& dataTextOf)
{
    int score = 0;
    if (entry.kind.toLower().contains(q))
        score = 40;
    else if (entry.source.toLower().contains(q))
        score = 30;
    else if ((dataTextOf ? dataTextOf(entry) : dataText(entry)).contains(q))
        score = 50;
    // The check keeps a miss at 0; homebrew matches come to 35, 25 or 45.
    if (score > 0 && entry.isHomebrew)
        score -= 5;
    return score;
}

// Joins the values of the top level without their keys: {"range": "Self", "school": "Evocation",
// "text": null} becomes "self evocation". Nested objects and arrays go in as compact JSON, so the
// keys inside them can be found too. The result is lower-case, as catalogScoreDeep() compares it
// with q directly.
QString dataText(const CatalogEntry& entry)
{
    const std::optional<Json> document = objectDocument(entry.dataJson);
    if (!document)
        return {};
    QStringList parts;
    for (const auto& [key, value] : document->items()) {
        if (value.is_null())
            continue;
        parts << (value.is_structured() ? json::dumpCompactQ(value) : json::textOf(value));
    }
    return parts.join(QLatin1Char(' ')).toLower();
}

Hit catalogHit(const CatalogEntry& entry, int score)
{
    QString label = entry.kind.isEmpty() ? QStringLiteral("Reference") : catalogKindLabel(entry.kind);
    if (entry.isHomebrew)
        label = QStringLiteral("Homebrew") + kDot + label;
    QString detail = catalogBlurb(entry);
    // If the source is blank as well, meta() leaves the label standing alone.
    if (detail.isEmpty())
        detail = entry.source;
    return Hit{kindIcon(entry.kind), entry.name, meta(label, detail), catalogPath(entry), score};
}

// Takes the first of the prose fields, in the order of the list, that holds a string with more
// than white space. Failing that, it strings short facts together, such as "size Large, school
// Evocation", in the order of the keys below and not of the document. An empty result makes
// catalogHit() fall back to the source.
QString catalogBlurb(const CatalogEntry& entry)
{
    const std::optional<Json> document = objectDocument(entry.dataJson);
    if (!document)
        return {};
    for (const char* key : {"desc", "description", "summary", "body", "notes", "detail", "text"}) {
        const Json& value = json::member(*document, key);
        if (value.is_string()) {
            const QString text = json::textOf(value);
            if (!text.trimmed().isEmpty())
                return truncate(text);
        }
    }
    QStringList parts;
    for (const char* key : {"type", "size", "alignment", "school", "level", "category", "monster_type"}) {
        const QString text = textForm(json::member(*document, key)).trimmed();
        if (!text.isEmpty())
            parts << QString::fromLatin1(key) + QLatin1Char(' ') + text;
    }
    return truncate(parts.join(QStringLiteral(", ")));
}

// An official spell with the uuid u1 and no category gives
// /reference?filter=srd&kind=spell&uuid=u1. The filter values are the ones the default pages link
// to.
QString catalogPath(const CatalogEntry& entry)
{
    QList<std::pair<QString, QString>> pairs = {
        {QStringLiteral("filter"), entry.isHomebrew ? QStringLiteral("homebrew") : QStringLiteral("srd")},
        {QStringLiteral("kind"), entry.kind},
        {QStringLiteral("uuid"), entry.uuid},
    };
    if (const std::optional<Json> document = objectDocument(entry.dataJson)) {
        const QString category = textForm(json::member(*document, "category")).trimmed();
        if (!category.isEmpty())
            pairs.append({QStringLiteral("category"), category});
    }
    QStringList encoded;
    // Names and values are encoded one by one before joining, so that an "&" or "=" inside a value
    // does not split its pair.
    for (const auto& [name, value] : pairs)
        encoded << QString::fromLatin1(ApiConfig::formEncode(name) + '=' + ApiConfig::formEncode(value));
    return QStringLiteral("/reference?") + encoded.join(QLatin1Char('&'));
}

QString meta(const QString& label, const QString& detail)
{
    const QString trimmed = detail.trimmed();
    return trimmed.isEmpty() ? label : label + kDot + trimmed;
}

// simplified() turns line breaks and runs of spaces into single spaces, which makes the text fit
// one line. Longer texts keep 79 units, and the ellipsis brings them to 80.
QString truncate(const QString& text)
{
    const QString simple = text.simplified();
    if (simple.size() <= kTruncateLength)
        return simple;
    qsizetype keep = kTruncateLength - 1;
    // A cut between the halves of a surrogate pair would leave a broken character, so the first
    // half goes too and 78 units remain.
    if (simple.at(keep - 1).isHighSurrogate())
        --keep;
    QString head = simple.left(keep);
    while (!head.isEmpty() && head.back().isSpace())
        head.chop(1);
    return head + QChar(0x2026);
}

// Compares the kind exactly, case included. An unknown or empty kind gets the icon that the "All
// catalogs" page uses.
char32_t kindIcon(const QString& kind)
{
    struct KindIcon
    {
        const char* kind;
        char32_t icon;
    };
    // clang-format off
    static constexpr KindIcon icons[] = {
        {"race", 58101},     {"subrace", 58101},  {"class", 58036},    {"background", 58463},
        {"skill", 58310},    {"spell", 58199},    {"item", 57922},     {"monster", 57889},
        {"condition", 57586}, {"language", 57598}, {"animal", 58613},  {"creature", 58614},
        {"familiar", 58252}, {"deity", 57554},
    };
    // clang-format on
    for (const KindIcon& entry : icons) {
        if (kind == QLatin1String(entry.kind))
            return entry.icon;
    }
    return 57439;
}

} // namespace rurevuru
