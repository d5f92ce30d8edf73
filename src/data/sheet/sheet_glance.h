#pragma once

#include "data/json/json_fwd.h"
#include "data/sheet/sheet_data.h"
#include "data/sheet/sheet_reading.h"
#include "rules/rules.h"

#include <QString>
#include <optional>
#include <string_view>
#include <vector>

namespace rurevuru {

// What lists show of a character sheet (race, subrace, background, classes, the times of its
// changes), read from its stored text without building the sheet: the text is checked as a
// whole and only those members are made into values. Each reads as it does in the SheetData
// decoded from the same text, defaults included, and the same texts are refused. Pure, so
// that lists read it on worker threads.
class SheetGlance
{
public:
    // As SheetData::decode: blank text and JSON other than an object read as the default
    // sheet; text that is not JSON throws JsonParseError.
    static SheetGlance read(const QString& text);
    // The same members taken from a decoded sheet.
    static SheetGlance of(const SheetData& sheet);
    // The glance of a sheet's UTF-8 text read without the parser, or nothing where the
    // quick reader gives up (`read` then decodes the sheet); never a glance of text the
    // sheet's decode would refuse.
    static std::optional<SheetGlance> scan(std::string_view utf8);

    // The overview's "race", "subrace", "background", "classes", "class" and "level", each
    // when the sheet's overview has it, in that order; an empty object where the stored
    // overview is no object.
    const Json& overview() const { return m_overview; }
    // As SheetData::changelog, each entry holding only its "at" and "created_at".
    const JsonList& changelog() const { return m_changelog; }

    std::vector<ClassLevel> classLevels() const { return SheetData::classLevelsOf(m_overview); }
    int level() const { return SheetData::levelOf(classLevels()); }

    bool operator==(const SheetGlance&) const = default;

private:
    friend class SheetGlanceReader;

    Json m_overview = Json::object();
    JsonList m_changelog;
};

} // namespace rurevuru
