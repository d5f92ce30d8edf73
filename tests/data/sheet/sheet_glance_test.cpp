/*
 * Holds the faster ways of getting a sheet's glance to the answer of the full decode. The
 * yardstick is of() over a decoded SheetData: read() must match it on each sample, refusals
 * included, while scan() may decline a text but must agree wherever it answers. The helpers turn
 * each route into an optional, so a refusal and a value are compared in the same way. The last
 * test leaves the glance and checks that editing one sheet does not alter the defaults of the
 * next.
 */
#include "data/sheet/sheet_glance.h"

#include "support/sheet_samples.h"

#include <gtest/gtest.h>

#include <optional>

namespace rurevuru {
namespace {

// The glance of the whole decoded sheet, or nothing when the decode refuses the text.
std::optional<SheetGlance> decodedGlance(const QString& text)
{
    try {
        return SheetGlance::of(SheetData::decode(text));
    } catch (const JsonParseError&) {
        return std::nullopt;
    }
}

std::optional<SheetGlance> readGlance(const QString& text)
{
    try {
        return SheetGlance::read(text);
    } catch (const JsonParseError&) {
        return std::nullopt;
    }
}

std::optional<SheetGlance> scanned(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // The view points into utf8, so the bytes need a named local that lives until scan() returns.
    return SheetGlance::scan(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

TEST(SheetGlance, ReadsWhatTheDecodedSheetHoldsForEverySample)
{
    for (const QString& text : test::sheetSamples()) {
        SCOPED_TRACE(text.left(120).toStdString());
        const std::optional<SheetGlance> expected = decodedGlance(text);
        const std::optional<SheetGlance> read = readGlance(text);
        // This has to stop the test on a mismatch, because the block below checks only expected
        // before it dereferences both.
        ASSERT_EQ(read.has_value(), expected.has_value());
        if (expected) {
            EXPECT_EQ(json::dumpCompact(read->overview()), json::dumpCompact(expected->overview()));
            EXPECT_EQ(*read, *expected);
            EXPECT_EQ(SheetData::classLineOf(read->classLevels()),
                      SheetData::classLineOf(expected->classLevels()));
            EXPECT_EQ(read->level(), expected->level());
        }
        // The quick reader alone: where it answers, its answer is the decode's.
        if (const std::optional<SheetGlance> quick = scanned(text)) {
            ASSERT_TRUE(expected.has_value());
            EXPECT_EQ(*quick, *expected);
        }
    }
}

TEST(SheetGlance, ReadsOrdinarySheetsWithoutTheParser)
{
    SheetData rich;
    rich.overview()["race"] = "Half-Orc";
    rich.sections["changelog"] = Json::array({Json{{"at", "2025-01-01T00:00:00.000Z"}, {"summary", "x"}}});
    // The third text keeps its backslash escapes, a key and a surrogate pair, for the scanner to
    // resolve. In the fourth the compiler resolves the escape, so the scanner meets the raw UTF-8
    // bytes of the letter.
    for (const QString& text :
         {SheetData().encode(), rich.encode(),
          QStringLiteral(R"({"notes":{"t\u0065xt":"\ud83d\ude00"},"a":[-1.5e3,0,true,null]})"),
          QStringLiteral("{\"overview\":{\"race\":\"\u00c9lfe\"}}")}) {
        SCOPED_TRACE(text.left(80).toStdString());
        const std::optional<SheetGlance> quick = scanned(text);
        // Declining is a failure here, unlike in the sample test.
        ASSERT_TRUE(quick.has_value());
        EXPECT_EQ(*quick, SheetGlance::of(SheetData::decode(text)));
    }
    const SheetGlance glance = SheetGlance::read(rich.encode());
    EXPECT_EQ(glance.overview().at("race"), "Half-Orc");
    EXPECT_EQ(SheetData::classLineOf(glance.classLevels()), "Fighter 1");
    ASSERT_EQ(glance.changelog().size(), 1u);
    // Only "at" is left of the entry; its "summary" is dropped.
    EXPECT_EQ(glance.changelog().front(), (Json{{"at", "2025-01-01T00:00:00.000Z"}}));
}

TEST(SheetData, DefaultsAreTheSameEachTime)
{
    // The shared defaults are copied, never handed out to be changed.
    SheetData first;
    first.overview()["race"] = "Gnome";
    first.combat()["hp"] = 3;
    EXPECT_EQ(SheetData().toJson(), SheetData(Json::object()).toJson());
    EXPECT_EQ(SheetData::defaultSections(), SheetData::defaults());
    // Two sheets that had both picked up "Gnome" would still be equal above, so the empty race is
    // checked by itself.
    EXPECT_EQ(json::member(SheetData().overview(), "race"), "");
}

} // namespace
} // namespace rurevuru
