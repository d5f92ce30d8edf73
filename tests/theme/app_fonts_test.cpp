#include "theme/app_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace rurevuru {
namespace {

struct ScriptCase
{
    const char* text;
    const char* family;   // the interface family asked for
    const char* expected; // the family whose glyphs must draw it
};

// The typeface a text is drawn with, and whether any of its glyphs is the "missing" box.
std::pair<QStringList, bool> shape(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    bool missing = false;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        families << run.rawFont().familyName();
        for (quint32 glyph : run.glyphIndexes())
            missing = missing || glyph == 0;
    }
    return {families, missing};
}

// Every language of the language menu must read, also on a machine with no system font
// for its script: the vendored fonts stand behind the interface families.
TEST(AppFonts, HindiThaiAndChineseDrawWithTheVendoredFontsBehindTheInterfaceFamilies)
{
    ASSERT_TRUE(loadAppFonts());
    const ScriptCase cases[] = {
        {"हिन्दी", "Inter", "Noto Sans Devanagari"},           {"ไทย", "Inter", "Noto Sans Thai"},
        {"ภาษาไทย", "Playfair Display", "Noto Sans Thai"},    {"中文", "Inter", "Noto Sans CJK SC"},
        {"欢迎回来", "Playfair Display", "Noto Sans CJK SC"}, {"English", "Inter", "Inter"},
    };
    for (const ScriptCase& c : cases) {
        for (const int weight : {QFont::Normal, QFont::Bold}) {
            QFont font(QString::fromLatin1(c.family), 14, weight);
            const auto [families, missing] = shape(QString::fromUtf8(c.text), font);
            // Families are compared without case: substitutes may come back in lower case.
            EXPECT_EQ(families.join(QLatin1Char(',')).toLower().toStdString(),
                      QString::fromLatin1(c.expected).toLower().toStdString())
                << c.text << " weight " << weight;
            EXPECT_FALSE(missing) << c.text << " draws a missing-glyph box";
        }
    }
}

// At start the typefaces are registered on a worker: the call that waits for them comes in a
// later turn, with every family in, and never for a receiver that has gone.
TEST(AppFonts, RegisteredOnAWorkerTheyAreAllThereWhenTheCallComes)
{
    startLoadingAppFonts();
    bool called = false;
    QObject context;
    whenAppFontsRegistered(&context, [&called] { called = true; });
    bool gone = false;
    {
        QObject leaving;
        whenAppFontsRegistered(&leaving, [&gone] { gone = true; });
    }
    EXPECT_FALSE(called) << "never inside the call";
    ASSERT_TRUE(QTest::qWaitFor([&called] { return called; }, 10000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(gone);
    for (const char* family : {"Inter", "Playfair Display", "lucide", "Noto Sans CJK SC"})
        EXPECT_TRUE(QFontDatabase::hasFamily(QString::fromLatin1(family))) << family;
    EXPECT_TRUE(loadAppFonts());
}

// Names carry emoji; they draw from the colour emoji face behind every interface family,
// next to the Latin text around them.
TEST(AppFonts, EmojiInNamesDrawWithTheColourEmojiFace)
{
    ASSERT_TRUE(loadAppFonts());
    if (!QFontDatabase::hasFamily(kEmojiFamily))
        GTEST_SKIP() << "no colour emoji font installed (scripts/setup installs fonts-noto-color-emoji)";
    const char* const names[] = {
        "🐉", "Grog 🍺", "❤️ Healer", "🧙‍♂️ Wizard", "🏳️‍🌈", "👍🏽",
    };
    for (const char* name : names) {
        for (const char* family : {"Inter", "Playfair Display"}) {
            for (const int weight : {QFont::Normal, QFont::Bold}) {
                const QFont font(QString::fromLatin1(family), 14, weight);
                const auto [families, missing] = shape(QString::fromUtf8(name), font);
                EXPECT_FALSE(missing) << name << " in " << family << " draws a missing-glyph box";
                EXPECT_TRUE(families.join(QLatin1Char(',')).contains(kEmojiFamily, Qt::CaseInsensitive))
                    << name << " in " << family << " drew with "
                    << families.join(QLatin1Char(',')).toStdString();
            }
        }
    }
}

} // namespace
} // namespace rurevuru
