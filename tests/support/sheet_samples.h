/*
 * Gathers sheet texts for tests to run a reader over, from empty input to complete sheets. The
 * list grows in three stages: literal texts, then two texts generated for their nesting depth,
 * then texts written by SheetData itself from an empty and a filled sheet. A sample carries no
 * expected result, so the caller has to work out what a reader should make of it. Each call builds
 * a new vector, and its last three entries follow whatever SheetData writes.
 */
#pragma once

#include "data/sheet/sheet_data.h"

#include <QString>
#include <vector>

namespace rurevuru::test {

// Stored sheet texts of every shape the lists meet: ordinary, partial, damaged, repeated
// names, escapes, odd numbers, nesting at and past the limit, and text that is no JSON.
inline std::vector<QString> sheetSamples()
{
    std::vector<QString> samples = {
        QString(),
        QStringLiteral(" \n\t"),
        QStringLiteral("\u00a0"),
        QStringLiteral("{}"),
        QStringLiteral(" {} \r\n"),
        QStringLiteral("[]"),
        QStringLiteral("5"),
        QStringLiteral("null"),
        QStringLiteral("\"sheet\""),
        QStringLiteral("{broken"),
        QStringLiteral("{\"overview\":{\"race\":\"Elf\"}"),
        QStringLiteral("\ufeff{\"overview\":{\"race\":\"Elf\"}}"),
        // Ordinary sheets, the overview whole, in part, or of another kind.
        QStringLiteral(R"({"overview":{"race":"Elf","subrace":"High","background":"Sage",)"
                       R"("classes":[{"name":"Wizard","level":3},{"name":"Fighter","level":"2"}]}})"),
        QStringLiteral(R"({"overview":{"race":"Dwarf"}})"),
        QStringLiteral(R"({"overview":{"race":" ","subrace":"Hill","classes":[]}})"),
        QStringLiteral(R"({"overview":5})"),
        QStringLiteral(R"({"overview":null,"changelog":null})"),
        QStringLiteral(R"({"overview":[{"race":"Elf"}]})"),
        QStringLiteral(R"({"overview":{"race":null,"background":7,"subrace":{"a":1}}})"),
        QStringLiteral(R"({"overview":{"class":"Rogue","level":4,"classes":null}})"),
        QStringLiteral(R"({"overview":{"class":"Rogue","level":"7"}})"),
        QStringLiteral(R"({"overview":{"classes":{"name":"Bard"},"level":[1]}})"),
        QStringLiteral(R"({"overview":{"classes":[1,{"level":2},{"name":null,"level":1.9},)"
                       R"({"name":"Bard","level":1e3},{"name":"Monk","level":99999999999}]}})"),
        QStringLiteral(R"({"overview":{"classes":[{"name":"A","level":-1},{"name":"B","level":1}]}})"),
        // Repeated names: the last one counts.
        QStringLiteral(R"({"overview":{"race":"A"},"overview":{"race":"B","race":"C"}})"),
        QStringLiteral(R"({"overview":{"race":"A"},"overview":7})"),
        QStringLiteral(R"({"overview":7,"overview":{"subrace":"Wood"}})"),
        QStringLiteral(R"({"changelog":[{"at":"2024-01-02T00:00:00Z"}],"changelog":{}})"),
        // Escapes, in values and in names near and far from the members read.
        QStringLiteral(R"({"overview":{"race":"H\u00e9l\"f\\n\/","subrace":"\ud83d\ude00"}})"),
        QStringLiteral(R"({"\u006fverview":{"race":"Orc"}})"),
        QStringLiteral(R"({"overview":{"r\u0061ce":"Orc"}})"),
        QStringLiteral(R"({"notes":{"t\u0065xt":"x"},"overview":{"race":"Orc"}})"),
        QStringLiteral(R"({"changelog":[{"\u0061t":"2024-01-02T00:00:00Z"}]})"),
        QStringLiteral("{\"overview\":{\"race\":\"\u00c9lfe \U0001F9DD\",\"classes\":[{\"name\":\"Druide\"}]}}"),
        QStringLiteral("{\"overview\":{\"race\":\"") + QChar(0xD800) + QStringLiteral("\"}}"),
        // Damaged texts: bad escapes, lone surrogates, raw control characters.
        QStringLiteral(R"({"overview":{"race":"\x"}})"),
        QStringLiteral(R"({"overview":{"race":"\ud800"}})"),
        QStringLiteral(R"({"overview":{"race":"\udc00"}})"),
        QStringLiteral(R"({"overview":{"race":"\ud800\u0041"}})"),
        QStringLiteral(R"({"overview":{"race":"\u12"}})"),
        QStringLiteral("{\"overview\":{\"race\":\"a\tb\"}}"),
        QStringLiteral("{\"notes\":\"a\nb\",\"overview\":{}}"),
        // Numbers, written well and badly.
        QStringLiteral(R"({"a":-0.0,"b":12345678901234567890123,"c":1E-2,"d":0,"e":-12.5e+3})"),
        QStringLiteral(R"({"overview":{"level":1e400,"class":"x","classes":5}})"),
        QStringLiteral(R"({"a":1e400})"),
        QStringLiteral(R"({"a":1e-400})"),
        QStringLiteral(R"({"a":01})"),
        QStringLiteral(R"({"a":-})"),
        QStringLiteral(R"({"a":1.})"),
        QStringLiteral(R"({"a":.5})"),
        QStringLiteral(R"({"a":+1})"),
        QStringLiteral(R"({"a":1e})"),
        QStringLiteral(R"({"a":0x10})"),
        // Structure.
        QStringLiteral("{} x"),
        QStringLiteral("{}{}"),
        QStringLiteral("{},"),
        QStringLiteral(R"({"a":1,})"),
        QStringLiteral(R"({"a" 1})"),
        QStringLiteral("{,}"),
        QStringLiteral(R"({"a":[1,]})"),
        QStringLiteral(R"({"a":[,1]})"),
        QStringLiteral(R"({"a":tru})"),
        QStringLiteral(R"({"a":nulls})"),
        QStringLiteral(R"({"a":[true,false,null,{},[]]})"),
        QStringLiteral(R"({a:1})"),
        QString::fromLatin1("{\"a\":1}\0", 8),
        // The changelog: entries of every kind, times readable and not.
        QStringLiteral(R"({"changelog":[{"at":"2024-03-01T10:00:00.000Z","summary":"x"},)"
                       R"({"created_at":"2024-01-01T00:00:00Z"},{"at":null,"created_at":"2024-01-01T00:00:00Z"},)"
                       R"(5,"s",[],{"at":17},{"at":"a","at":"2024-05-05T00:00:00Z"},{}]})"),
        QStringLiteral(R"({"changelog":{"at":"2024-01-02T00:00:00Z"}})"),
        QStringLiteral(R"({"changelog":"2024-01-02T00:00:00Z"})"),
    };
    // Nesting at the sheet's limit and one past it.
    for (const int depth : {256, 257}) {
        QString deep;
        // At depth 256 this opens 255 objects and the innermost {} below is the 256th; at 257 it
        // opens 256. Counting from 0 would make both texts one level deeper, so neither would sit
        // at the limit.
        for (int i = 1; i < depth; ++i)
            deep += QStringLiteral("{\"a\":");
        deep += QStringLiteral("{}");
        // Runs as often as the opening loop, so the braces balance and depth is the only thing
        // that sets the two texts apart.
        for (int i = 1; i < depth; ++i)
            deep += QLatin1Char('}');
        samples.push_back(deep);
    }
    // Whole sheets as the program writes them.
    samples.push_back(SheetData().encode());
    SheetData rich;
    rich.overview()["race"] = "Tiefling";
    rich.overview()["classes"] = Json::array({Json{{"name", "Warlock"}, {"level", 5}}});
    // In memory this holds a real line break, two quotes, a tab and one backslash, all of which
    // JSON has to escape inside a string.
    rich.notes()["text"] = "Line one\nLine \"two\"\t\\";
    // The details hold the text "5", whereas the level above is the number 5, so the written sheet
    // must keep the two kinds apart.
    rich.sections["changelog"] =
        Json::array({Json{{"at", "2025-02-03T04:05:06.007Z"}, {"summary", "Level up"}, {"details", "5"}}});
    rich.unknownKeys["images"] = Json::array({Json{{"url", "https://example.com/a.png"}}});
    samples.push_back(rich.encode());
    // The same sheet as the sample before it, written by way of toJson and a compact dump instead
    // of encode.
    samples.push_back(QString::fromStdString(json::dumpCompact(rich.toJson())));
    return samples;
}

} // namespace rurevuru::test
