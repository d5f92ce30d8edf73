/*
 * Decides which fields the view of an entry has for its kind, and turns the JSON values behind
 * them into text. A fixed table gives each known kind its fields in display order, and other kinds
 * share a short default list. To fill a field, its key and then its fallbacks are looked up in the
 * entry's document, and the first one that formats to some text wins. formatValue() does the
 * formatting and calls itself for lists and objects, leaving out parts without text. The tables
 * are built on first use and not changed afterwards, so references to them stay valid while the
 * program runs.
 */
#include "features/reference/catalog_view_fields.h"

#include "data/json/json_util.h"

#include <QRegularExpression>

#include <map>

namespace rurevuru {
namespace {

using Fields = std::vector<CatalogViewField>;

// Keys and labels are read as Latin-1, so a character outside that set cannot be written in the
// table directly.
CatalogViewField field(const char* key, const char* label, bool wide, QStringList fallbacks = {})
{
    return {QString::fromLatin1(key), QString::fromLatin1(label), wide, std::move(fallbacks)};
}

// These two names stand in for true and false in the table below, so that each row tells how it is
// laid out. They have to come after field(), whose parameter has the same name as the first.
constexpr bool wide = true;
constexpr bool cell = false;

// clang-format off
const std::map<QString, Fields>& fieldTable()
{
    // The order inside a kind is the order on screen, while the order of the kinds has no effect.
    // The list at the end of a row holds the fallbacks: a spell's description is sought under
    // "description", then "notes", then "body".
    static const std::map<QString, Fields> table{
        {QStringLiteral("race"), {
            field("name",                 "Name",                 cell),
            field("size",                 "Size",                 cell),
            field("speed",                "Speed",                cell),
            field("darkvision",           "Darkvision",           cell),
            field("ability_bonuses",      "Ability bonuses",      cell, {"bonuses"}),
            field("languages",            "Languages",            cell),
            field("source_book",          "Source",               cell, {"source"}),
            field("description",          "Description",          wide, {"notes"}),
            field("traits",               "Traits",               wide),
        }},
        {QStringLiteral("class"), {
            field("name",                 "Name",                 cell),
            field("hit_die",              "Hit die",              cell),
            field("primary_ability",      "Primary ability",      cell, {"spell_ability"}),
            field("saving_throws",        "Saving throws",        cell, {"saves"}),
            field("armor_proficiencies",  "Armor proficiencies",  cell),
            field("weapon_proficiencies", "Weapon proficiencies", cell),
            field("skill_choices",        "Skill choices",        cell),
            field("spellcasting_ability", "Spellcasting ability", cell, {"spell_ability"}),
            field("description",          "Description",          wide, {"notes"}),
        }},
        {QStringLiteral("spell"), {
            field("name",                 "Name",                 cell),
            field("level",                "Level",                cell, {"spell_level"}),
            field("school",               "School",               cell),
            field("casting_time",         "Casting time",         cell),
            field("range_area",           "Range / area",         cell),
            field("components",           "Components",           cell),
            field("duration",             "Duration",             cell),
            field("class",                "Available for",        cell, {"available_for"}),
            field("description",          "Description",          wide, {"notes", "body"}),
        }},
        {QStringLiteral("item"), {
            field("name",                 "Name",                 cell),
            field("category",             "Category",             cell, {"item_category"}),
            field("detail",               "Detail",               cell),
            field("rarity",               "Rarity",               cell),
            field("cost",                 "Cost",                 cell),
            field("weight",               "Weight",               cell),
            field("description",          "Description",          wide, {"notes", "body"}),
        }},
        {QStringLiteral("monster"), {
            field("name",                 "Name",                 cell),
            field("size",                 "Size",                 cell),
            field("monster_type",         "Type",                 cell),
            field("challenge",            "Challenge",            cell),
            field("ac",                   "Armor class",          cell, {"armor_class"}),
            field("hp",                   "Hit points",           cell, {"hit_points"}),
            field("hit_dice",             "Hit dice",             cell),
            field("speed",                "Speed",                cell),
            field("attack",               "Actions",              wide, {"actions"}),
            field("traits",               "Traits",               wide),
            field("description",          "Description",          wide, {"notes"}),
        }},
        {QStringLiteral("background"), {
            field("name",                 "Name",                 cell),
            field("skill_proficiencies",  "Skill proficiencies",  cell),
            field("tool_proficiencies",   "Tool proficiencies",   cell),
            field("languages",            "Languages",            cell),
            field("equipment",            "Equipment",            wide),
            field("feature_name",         "Feature",              cell),
            field("feature_text",         "Feature text",         wide),
            field("description",          "Description",          wide, {"notes"}),
        }},
    };
    return table;
}

const Fields& otherKindFields()
{
    // Has the extra fallback "summary", which no kind in the table above uses.
    static const Fields fields{
        field("name",                     "Name",                 cell),
        field("description",              "Description",          wide, {"notes", "body", "summary"}),
    };
    return fields;
}
// clang-format on

QString capitalised(const QString& text)
{
    // Reading the first character of an empty text is not allowed, so it leaves here.
    if (text.isEmpty())
        return text;
    // A character outside the basic plane takes two code units, and both must be upper-cased
    // together; half a pair has no upper case.
    const qsizetype first = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(first).toUpper() + text.mid(first);
}

// A whole number as a text: an optional sign and ASCII digits.
bool readsAsWholeNumber(const QString& text)
{
    // Static, so the pattern is compiled once. "10" and "+2" match; "2.5", "1d6" and an empty text
    // do not.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    return whole.match(text).hasMatch();
}

// One entry of an object, its value already formatted (formatting twice would cost twice
// per level of a nested document).
QString objectEntry(const QString& key, const Json& value, const QString& text)
{
    const QString name = capitalised(key);
    // The text is tested as well as the type, so the string "2" and the list [2] get a sign just
    // as the number 2 does. A fraction gets one only when it is a JSON number: 1.5 reads "+1.5",
    // but the string "1.5" follows a colon.
    if (value.is_number() || readsAsWholeNumber(text)) {
        // Keeps a sign that is already there: "-1" under "dex" gives "-1 Dex", and "+2" does not
        // become "++2".
        const bool signedAlready = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'));
        return (signedAlready ? text : QLatin1Char('+') + text) + QLatin1Char(' ') + name;
    }
    return name + QStringLiteral(": ") + text;
}

} // namespace

// Kinds are matched exactly, including case. Callers get a reference to the shared list, not a
// copy.
const std::vector<CatalogViewField>& catalogViewFieldsForKind(const QString& kind)
{
    const auto& table = fieldTable();
    const auto found = table.find(kind);
    return found != table.end() ? found->second : otherKindFields();
}

Json entryData(const CatalogEntry& entry)
{
    return json::readObject(entry.dataJson);
}

// Parses the document on every call. Code that shows several fields should read it once and use
// the overload below.
QString catalogViewFieldValue(const CatalogEntry& entry, const CatalogViewField& field)
{
    return catalogViewFieldValue(entry, entryData(entry), field);
}

QString catalogViewFieldValue(const CatalogEntry& entry, const Json& data, const CatalogViewField& field)
{
    // Comes from the entry itself, whatever the document holds under "name".
    if (field.key == QLatin1String("name"))
        return entry.name;
    // The field's own key goes first, so a fallback is used only when that key gives nothing.
    QStringList keys{field.key};
    keys += field.fallbacks;
    for (const QString& key : keys) {
        // Null, a blank string and an empty list all format to an empty text, so they pass the
        // turn to the next key.
        const QString text = formatValue(json::member(data, key.toStdString()));
        if (!text.isEmpty())
            return text;
    }
    // The source stored with the entry is the last resort, after the document had no text under
    // any of the keys.
    if (field.key == QLatin1String("source_book") || field.key == QLatin1String("source"))
        return entry.source.trimmed();
    return {};
}

QString formatValue(const Json& value)
{
    switch (value.type()) {
    // Giving no text here lets a list skip its nulls: ["a", null, "b"] becomes "a, b" without a
    // gap.
    case Json::value_t::null:
    case Json::value_t::discarded:
        return {};
    case Json::value_t::string:
        return json::textOf(value).trimmed();
    case Json::value_t::array: {
        QStringList parts;
        for (const Json& element : value) {
            const QString text = formatValue(element);
            if (!text.isEmpty())
                parts << text;
        }
        return parts.join(QStringLiteral(", "));
    }
    case Json::value_t::object: {
        QStringList parts;
        // Uses iterators because a range loop over an object yields the values without their keys.
        for (auto it = value.begin(); it != value.end(); ++it) {
            const Json& element = it.value();
            const QString key = QString::fromStdString(it.key()).trimmed();
            // An entry with a blank key has no name to show beside its value, so it is left out.
            if (key.isEmpty())
                continue;
            // Nested objects are formatted from the inside out: {"speed": {"walk": 30}} first
            // gives "+30 Walk", then "Speed: +30 Walk". An inner value without text drops its key
            // too.
            const QString text = formatValue(element);
            if (!text.isEmpty())
                parts << objectEntry(key, element, text);
        }
        return parts.join(QStringLiteral(", "));
    }
    // Numbers and booleans end up here.
    default:
        return json::textOf(value).trimmed();
    }
}

} // namespace rurevuru
