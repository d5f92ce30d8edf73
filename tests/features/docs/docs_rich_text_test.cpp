/*
 * Checks how marked-up text is split into runs and that the guide's own content suits that
 * splitting. The first test feeds short strings to DocsRichText::tokens and compares the resulting
 * runs with a table. The second walks the guide sections and the contents entries in step, by
 * index, then passes the bullets through the same splitter to catch marks left unmatched. Both
 * work on plain data, with no widget shown.
 */
#include "features/docs/docs_guide_section.h"
#include "features/docs/docs_rich_text.h"

#include <gtest/gtest.h>

#include <QSet>

namespace rurevuru {
namespace {

// Members not named in these helpers keep the defaults of TextRun, so a table row spells out only
// what sets a run apart.
TextRun plain(const QString& text)
{
    return TextRun{.text = text};
}
TextRun bold(const QString& text)
{
    return TextRun{.text = text, .bold = true};
}
TextRun link(const QString& text, const QString& path)
{
    return TextRun{.text = text, .link = path};
}

TEST(DocsRichText, ScansBoldAndLinksLeftmostFirst)
{
    // Where an opening mark finds no partner on its line, it stays as text and the scan goes on
    // behind it. In "**a\nb** and **c**" the first "**" fails at the line break, so the second one
    // opens a bold run that the third closes, giving " and " in bold and "c**" as plain text.
    const struct
    {
        const char* name;
        QString text;
        QList<TextRun> runs;
    } cases[] = {
        {"plain", QStringLiteral("Just words."), {plain(QStringLiteral("Just words."))}},
        {"empty", QString(), {}},
        {"bold", QStringLiteral("a **b** c"), {plain("a "), bold("b"), plain(" c")}},
        {"link",
         QStringLiteral("Open [[Calendar|/calendar]]."),
         {plain("Open "), link("Calendar", "/calendar"), plain(".")}},
        {"two links", QStringLiteral("[[A|/a]][[B|/b]]"), {link("A", "/a"), link("B", "/b")}},
        {"asterisks inside a link label stay",
         QStringLiteral("[[**Hot** tips|/tips]]"),
         {link("**Hot** tips", "/tips")}},
        {"the leftmost mark wins over a later link",
         QStringLiteral("**see [[x|/y]]** after"),
         {bold("see [[x|/y]]"), plain(" after")}},
        {"a path is kept exactly as written",
         QStringLiteral("[[Homebrew|/reference?filter=homebrew]]"),
         {link("Homebrew", "/reference?filter=homebrew")}},
        {"the label ends at the first bar", QStringLiteral("[[a|b|c]]"), {link("a", "b|c")}},
        {"unmatched bold shows as written", QStringLiteral("a ** b"), {plain("a ** b")}},
        {"empty bold shows as written", QStringLiteral("a **** b"), {plain("a **** b")}},
        {"unmatched link shows as written", QStringLiteral("go [[there"), {plain("go [[there")}},
        {"brackets without a bar show as written", QStringLiteral("[[no bar]]"), {plain("[[no bar]]")}},
        {"bold does not cross a line break",
         QStringLiteral("**a\nb** and **c**"),
         {plain("**a\nb"), bold(" and "), plain("c**")}},
        {"a link does not cross a line break", QStringLiteral("[[a\n|/b]]"), {plain("[[a\n|/b]]")}},
        {"line breaks in plain text stay", QStringLiteral("one\ntwo"), {plain("one\ntwo")}},
        {"no markup in markup-like text", QStringLiteral("<b>&amp;</b>"), {plain("<b>&amp;</b>")}},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's name
    // tells which one failed.
    for (const auto& c : cases)
        EXPECT_EQ(DocsRichText::tokens(c.text), c.runs) << c.name;
}

TEST(DocsGuideContent, FourteenSectionsEachWithItsOwnTocEntry)
{
    const auto& sections = docsGuideSections();
    const auto& toc = docsTocItems();
    // These must stop the test on failure, because the loop below uses one index for both lists
    // and for bulletCounts.
    ASSERT_EQ(sections.size(), 14);
    ASSERT_EQ(toc.size(), 14);
    // Equal addresses show that repeated calls hand out the same list, not a fresh copy.
    EXPECT_EQ(&sections, &docsGuideSections());
    QSet<QString> ids;
    QSet<char32_t> icons;
    // Bullets per section in guide order, so adding, removing or moving a bullet or section means
    // editing this row. The first section has none because it holds steps instead.
    const int bulletCounts[] = {0, 6, 17, 7, 7, 5, 9, 4, 3, 5, 9, 2, 4, 9};
    for (qsizetype i = 0; i < sections.size(); ++i) {
        ids.insert(sections[i].id);
        icons.insert(toc[i].icon.codepoint());
        EXPECT_EQ(toc[i].id, sections[i].id);
        EXPECT_EQ(toc[i].title, sections[i].title);
        EXPECT_EQ(sections[i].bullets.size(), bulletCounts[i]) << sections[i].id.toStdString();
        // Every mark in the guide's texts is well formed: nothing shows as a stray "**" or "[[".
        for (const QString& bullet : sections[i].bullets) {
            for (const TextRun& run : DocsRichText::tokens(bullet)) {
                // Only plain runs are checked, since a link label may rightly contain "**", as in
                // "[[**Hot** tips|/tips]]".
                if (!run.bold && run.link.isEmpty()) {
                    EXPECT_FALSE(run.text.contains(QStringLiteral("**")) ||
                                 run.text.contains(QStringLiteral("[[")))
                        << bullet.toStdString();
                }
            }
        }
    }
    // A set drops duplicates, so 14 entries left from 14 insertions means no id, and below no
    // icon, is used twice.
    EXPECT_EQ(ids.size(), 14);
    EXPECT_EQ(icons.size(), 14);
    ASSERT_TRUE(sections[0].steps.has_value());
    EXPECT_EQ(sections[0].steps->size(), 5);
    EXPECT_EQ(sections[1].bullets[2],
              QStringLiteral(
                  "Browse owned and shared sheets on [[Characters|/characters]]. Under **My characters**, a "
                  "heatmap shows sheet edits over the past year. See every share in one place on "
                  "[[Shared|/shared]]. Import JSON creates a new sheet from a Fifth Edition Character "
                  "Sheet export."));
    EXPECT_EQ(
        sections[12].bullets[0],
        QStringLiteral("The desktop app keeps your sheets, campaigns, calendar, contacts, shared items, and "
                       "notifications in a local database and syncs with the server when you are online."));
}

} // namespace
} // namespace rurevuru
