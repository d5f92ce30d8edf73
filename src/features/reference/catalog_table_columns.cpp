/*
 * Decides what the catalog table shows for a kind of entry: its columns, its title, its filter
 * hint and the text of each cell. Columns and titles come from fixed tables, with a fallback for
 * kinds they don't list. Cell texts come from the entry's JSON document, except kind and name,
 * which are read from the entry itself. Column keys tie the two halves together: a key given out
 * by catalogColumnsForKind is what catalogCellValue later looks up.
 */
#include "features/reference/catalog_table_columns.h"

#include "data/json/json_util.h"

#include <array>

namespace rurevuru {

namespace {

CatalogColumn shown(const char* key, const char* label)
{
    return {QString::fromLatin1(key), QString::fromLatin1(label), true};
}

// Ends each kind's column list. Its key is not looked up as it stands: catalogCellValue turns it
// into "notes" or "detail".
CatalogColumn description()
{
    return {QStringLiteral("description"), QStringLiteral("Description"), false};
}

struct KindTitle
{
    const char* kind;
    const char* title;
    const char* plural;
};

// clang-format off
constexpr std::array<KindTitle, 19> kKindTitles{{
    {"race",           "Races",           "races"},
    {"subrace",        "Subraces",        "subraces"},
    {"class",          "Classes",         "classes"},
    {"background",     "Backgrounds",     "backgrounds"},
    {"character_name", "Character names", "character names"},
    {"spell",          "Spells",          "spells"},
    {"item",           "Items",           "items"},
    {"monster",        "Monsters",        "monsters"},
    {"condition",      "Conditions",      "conditions"},
    {"skill",          "Skills",          "skills"},
    {"language",       "Languages",       "languages"},
    {"animal",         "Animals",         "animals"},
    {"creature",       "Creatures",       "creatures"},
    {"familiar",       "Familiars",       "familiars"},
    {"deity",          "Deities",         "deities"},
    {"alignment",      "Alignments",      "alignments"},
    {"ideal",          "Ideals",          "ideals"},
    {"bond",           "Bonds",           "bonds"},
    {"flaw",           "Flaws",           "flaws"},
}};
// clang-format on

const KindTitle* titleOf(const QString& kind)
{
    // The match is case-sensitive. The pointer returned points into the constant table, so it
    // stays valid after the call; null means the kind is not listed.
    for (const KindTitle& title : kKindTitles) {
        if (kind == QLatin1String(title.kind))
            return &title;
    }
    return nullptr;
}

QString capitalised(const QString& text)
{
    if (text.isEmpty())
        return text;
    // A first character outside the basic plane takes two UTF-16 units, and splitting them would
    // upper-case half a character.
    const qsizetype first = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(first).toUpper() + text.mid(first);
}

// The value's plain text, trimmed; missing and null give the empty text.
QString plainText(const Json& data, const QString& key)
{
    const Json& value = json::member(data, key.toStdString());
    if (value.is_null())
        return QString();
    return json::textOf(value).trimmed();
}

} // namespace

// The lists are built on the first call and live until the program ends, so callers may keep the
// reference. A kind without a list of its own, such as "deity", gets the description column alone.
const std::vector<CatalogColumn>& catalogColumnsForKind(const QString& kind)
{
    static const std::vector<CatalogColumn> every{shown("kind", "Type"), description()};
    static const std::vector<CatalogColumn> race{shown("size", "Size"), description()};
    static const std::vector<CatalogColumn> klass{shown("hit_die", "Hit die"), description()};
    static const std::vector<CatalogColumn> spell{shown("level", "Level"), shown("school", "School"),
                                                  description()};
    static const std::vector<CatalogColumn> item{shown("category", "Category"), shown("detail", "Detail"),
                                                 description()};
    static const std::vector<CatalogColumn> monster{
        shown("ac", "AC"),
        shown("hp", "HP"),
        {QStringLiteral("attack"), QStringLiteral("Attack"), false},
        description()};
    static const std::vector<CatalogColumn> skill{shown("ability", "Ability"), description()};
    static const std::vector<CatalogColumn> other{description()};
    if (kind.isEmpty())
        return every;
    if (kind == QLatin1String("race"))
        return race;
    if (kind == QLatin1String("class"))
        return klass;
    if (kind == QLatin1String("spell"))
        return spell;
    if (kind == QLatin1String("item"))
        return item;
    if (kind == QLatin1String("monster"))
        return monster;
    if (kind == QLatin1String("skill"))
        return skill;
    return other;
}

// Two passes put "description" in front and keep the other hidden keys in column order. For
// "monster", whose columns end in attack and description, the result is description, attack.
QStringList catalogDefaultHiddenColumns(const std::vector<CatalogColumn>& columns)
{
    QStringList hidden;
    for (const CatalogColumn& column : columns) {
        if (!column.defaultVisible && column.key == QLatin1String("description"))
            hidden.prepend(column.key);
    }
    for (const CatalogColumn& column : columns) {
        if (!column.defaultVisible && column.key != QLatin1String("description"))
            hidden.append(column.key);
    }
    return hidden;
}

// A kind missing from the table is shown under its own name with a capital, without a plural:
// "vehicle" becomes "Vehicle", or "Homebrew Vehicle".
QString catalogKindTitle(const QString& kind, bool homebrew)
{
    if (kind.isEmpty())
        return homebrew ? QStringLiteral("Homebrew") : QStringLiteral("5th Edition");
    const KindTitle* known = titleOf(kind);
    const QString title = known ? QString::fromLatin1(known->title) : capitalised(kind);
    return homebrew ? QStringLiteral("Homebrew ") + title : title;
}

QString catalogKindPluralText(const QString& kind)
{
    if (kind.isEmpty())
        return QStringLiteral("catalogs");
    const KindTitle* known = titleOf(kind);
    return known ? QString::fromLatin1(known->plural) : kind;
}

// A given kind wins over the homebrew flag, so "spell" reads "Filter spells…" either way.
QString catalogFilterHint(const QString& kind, bool homebrew)
{
    const QString listed = !kind.isEmpty() ? catalogKindPluralText(kind)
                           : homebrew      ? QStringLiteral("homebrew entries")
                                           : QStringLiteral("catalog entries");
    return QStringLiteral("Filter ") + listed + QChar(0x2026);
}

Json catalogEntryData(const CatalogEntry& entry)
{
    return json::readObject(entry.dataJson);
}

// Parses the entry's JSON on each call unless the key is kind or name. To fill several cells of
// one entry, parse once with catalogEntryData and use the overload that takes the data.
QString catalogCellValue(const CatalogEntry& entry, const QString& key)
{
    if (key == QLatin1String("kind") || key == QLatin1String("name"))
        return catalogCellValue(entry, Json(), key);
    return catalogCellValue(entry, catalogEntryData(entry), key);
}

// Kind and name are answered before the data is looked at, so fields of the same name in the JSON
// have no effect.
QString catalogCellValue(const CatalogEntry& entry, const Json& data, const QString& key)
{
    if (key == QLatin1String("kind"))
        return entry.kind;
    if (key == QLatin1String("name"))
        return entry.name;
    // Notes made of blanks count as empty, because plainText trims them, and give way to "detail".
    // An item without notes therefore shows the same text under Detail and Description.
    if (key == QLatin1String("description")) {
        const QString notes = plainText(data, QStringLiteral("notes"));
        return notes.isEmpty() ? plainText(data, QStringLiteral("detail")) : notes;
    }
    return plainText(data, key);
}

} // namespace rurevuru
