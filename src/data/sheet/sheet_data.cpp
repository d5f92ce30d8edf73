/*
 * Loads, changes and saves the JSON behind a character sheet. A document is parsed by decode, laid
 * over the default sections by apply, and put back together by toJson; keys that are not sections
 * are held in unknownKeys meanwhile. Access to a section takes two paths: section() reads without
 * changing anything, while slot() and map() give a writable value and repair what is broken.
 */
#include "data/sheet/sheet_data.h"

#include "platform/clock.h"

#include <algorithm>

namespace rurevuru {

namespace {

bool isSectionKey(std::string_view key)
{
    const auto& keys = SheetData::sectionKeys();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// No sheet comes near this depth; a document nested deeper is refused like text that is
// not JSON, before the shared parser's own, looser limit.
constexpr int maxNesting = 256;

} // namespace

SheetData::SheetData() : sections(defaultSections()), unknownKeys(Json::object()) {}

SheetData::SheetData(const Json& document) : SheetData()
{
    if (document.is_object())
        apply(document);
}

SheetData SheetData::decode(const QString& text)
{
    if (text.trimmed().isEmpty())
        return SheetData();
    const QByteArray utf8 = text.toUtf8();
    const std::string_view bytes(utf8.constData(), std::size_t(utf8.size()));
    // Checked on the raw bytes, before the parser builds anything from them.
    if (json::nestedDeeperThan(bytes, maxNesting))
        throw JsonParseError("sheet document nested more than 256 levels deep");
    const Json document = json::parse(bytes);
    if (!document.is_object())
        return SheetData();
    return SheetData(document);
}

void SheetData::apply(const Json& document)
{
    if (!document.is_object())
        return;
    for (const auto& [key, value] : document.items()) {
        if (!isSectionKey(key)) {
            unknownKeys[key] = value;
            continue;
        }
        Json& current = slot(key);
        // With {"combat": {"hp": 5}} only hp changes and the other combat values stay. A value of
        // another kind, null included, replaces the section whole, which is why map() and
        // section() check the kind.
        if (value.is_object() && current.is_object()) {
            // One level deep: existing keys keep their place, new ones are appended.
            for (const auto& [innerKey, innerValue] : value.items())
                current[innerKey] = innerValue;
        } else {
            current = value;
        }
    }
}

Json SheetData::toJson() const
{
    Json document = unknownKeys.is_object() ? unknownKeys : Json::object();
    for (const std::string& key : sectionKeys()) {
        const auto found = sections.is_object() ? sections.find(key) : sections.end();
        // A key missing from sections is written as null, so every section key is present in the
        // result.
        document[key] = found != sections.end() ? *found : Json();
    }
    return document;
}

QString SheetData::encode() const
{
    return json::dumpPrettyQ(toJson());
}

Json& SheetData::slot(std::string_view sectionKey)
{
    if (!sections.is_object())
        sections = defaultSections();
    return sections[std::string(sectionKey)];
}

Json& SheetData::map(std::string_view sectionKey)
{
    Json& value = slot(sectionKey);
    // Object keys are always text here, so the only repair is of a non-object value.
    if (!value.is_object())
        value = Json::object();
    return value;
}

const Json& SheetData::section(std::string_view sectionKey) const
{
    // Static, so the reference returned for a broken section stays valid after the call.
    static const Json empty = Json::object();
    const Json& value = sheet::at(sections, sectionKey);
    return value.is_object() ? value : empty;
}

QString SheetData::name() const
{
    return sheet::readText(sheet::at(section("overview"), "name"));
}

QStringList SheetData::stringList(const Json& value)
{
    QStringList list;
    if (!value.is_array())
        return list;
    for (const Json& element : value)
        list.append(json::textOf(element));
    return list;
}

JsonList SheetData::changelog() const
{
    return sheet::objectList(sheet::at(sections, "changelog"));
}

void SheetData::addChange(const QString& summary, const QString& details, const Clock& clock)
{
    Json entries = Json::array();
    // The new entry goes in first, ahead of the older ones, which are moved out of the copy that
    // changelog() returns.
    entries.push_back(Json{
        {"at", clock.localNow().toIso().toStdString()},
        {"summary", summary.toStdString()},
        {"details", details.toStdString()},
    });
    for (Json& entry : changelog())
        entries.push_back(std::move(entry));
    slot("changelog") = std::move(entries);
}

} // namespace rurevuru
