/*
 * Checks the printed character sheet at two levels. The layout tests call layoutCharacterSheet()
 * and look at the placed texts and boxes directly, through only(), boxTexts() and textsOn(). The
 * fixture tests open a sheet on screen, press Ctrl+P, take the job recorded by the fake printing
 * and read its PDF with the poppler tools. Both use numberedLines(), whose counted lines make a
 * lost, repeated or misplaced line visible.
 */
#include "features/characters/sheet/sheet_screen_fixture.h"
#include "support/ui/screen_fixture.h"

#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/character_sheet_screen.h"
#include "features/characters/sheet/print/print_character_sheet.h"
#include "features/characters/sheet/print/print_sheet_layout.h"
#include "widgets/app_text_field.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace rurevuru {
namespace {

// A text together with the index of its page, counted from 0. The page stays -1 in the empty
// result that only() gives when nothing, or no text with those words, was found.
struct Placed
{
    int page = -1;
    PrintText text;
};

// Flattens the document page by page and keeps the order within each page;
// expectLinesOnceInOrder() relies on that order.
std::vector<Placed> allTexts(const PrintDocument& document)
{
    std::vector<Placed> texts;
    for (std::size_t page = 0; page < document.pages.size(); ++page)
        for (const PrintText& text : document.pages[page].texts)
            texts.push_back({int(page), text});
    return texts;
}

// Gives the words in the order they were placed, which lets the tests ask what directly follows a
// heading.
QStringList textsOn(const PrintDocument& document, int page)
{
    QStringList texts;
    for (const PrintText& text : document.pages.at(page).texts)
        texts.append(text.text);
    return texts;
}

// The one text placed with exactly these words.
Placed only(const PrintDocument& document, const QString& words)
{
    // Collects all matches, so a text printed twice fails just like one that is absent. Calls that
    // ignore the result use this as a check of its own.
    std::vector<Placed> found;
    for (const Placed& placed : allTexts(document))
        if (placed.text.text == words)
            found.push_back(placed);
    EXPECT_EQ(found.size(), 1u) << words.toStdString();
    // A failed EXPECT does not stop the function, so the empty case still needs a value to return.
    return found.empty() ? Placed{} : found.front();
}

// The texts inside the box whose label is `label`, top to bottom.
QStringList boxTexts(const PrintDocument& document, const QString& label)
{
    // The label has to be unique in the whole document, as it decides which page is searched.
    const Placed labelText = only(document, label);
    for (const PrintBox& box : document.pages.at(labelText.page).boxes) {
        // The box is found by the centre of its label, so a small overhang of the label's edges
        // would not matter here.
        if (!box.rect.contains(labelText.text.rect.center()))
            continue;
        QStringList texts;
        for (const PrintText& text : document.pages.at(labelText.page).texts)
            if (box.rect.contains(text.rect))
                texts.append(text.text);
        return texts;
    }
    // Records a failure and goes on, and the empty list then fails the caller's comparison too.
    ADD_FAILURE() << "no box around " << label.toStdString();
    return {};
}

PrintDocument layout(const char* json)
{
    return layoutCharacterSheet(SheetData(Json::parse(json)));
}

TEST(PrintSheetLayoutTest, TextsOfTheSheetInTheirBlocks)
{
    // Constitution, Intelligence and Charisma are left out on purpose, as is the name of the
    // second weapon, so defaults are seen beside given values.
    const PrintDocument multiclass = layout(R"({
        "overview": {"name": "Mira", "race": "Elf", "background": "Sage",
                     "classes": [{"name": "Fighter", "level": 3}, {"name": "Wizard", "level": 2}]},
        "abilities": {"str": 8, "dex": 12, "wis": 14},
        "combat": {"ac": 16, "hp": 7, "max_hp": 12, "speed": 25},
        "skills_saves": {"saves": ["wis"], "proficiencies": ["arcana"]},
        "weapons": [{"name": "Longsword", "attack": "+5", "damage": "1d8+3 slashing"}, {"damage": "1d4"}],
        "features_equipment": {"features": "Second Wind\nAction Surge", "equipment": "Rope"},
        "notes": {"text": "Owes the ferryman"}
    })");
    ASSERT_EQ(multiclass.pages.size(), 1u);
    only(multiclass, QStringLiteral("Mira"));
    only(multiclass, QStringLiteral("Fighter 3 / Wizard 2  \u00b7  Elf  \u00b7  Sage"));
    // The levels of both classes are added, 3 + 2 = 5, and the proficiency bonus follows the sum.
    only(multiclass, QStringLiteral("Level 5  \u00b7  Prof +3"));
    EXPECT_EQ(boxTexts(multiclass, QStringLiteral("AC")), QStringList({"AC", "16"}));
    EXPECT_EQ(boxTexts(multiclass, QStringLiteral("HP")), QStringList({"HP", "7/12"}));
    EXPECT_EQ(boxTexts(multiclass, QStringLiteral("Speed")), QStringList({"Speed", "25 ft"}));
    // Initiative is the Dexterity modifier: 12 gives +1.
    EXPECT_EQ(boxTexts(multiclass, QStringLiteral("Init")), QStringList({"Init", "+1"}));
    EXPECT_EQ(boxTexts(multiclass, QStringLiteral("STR")), QStringList({"STR", "8", "-1"}));
    // An absent score counts as 10, and its modifier of 0 is printed with a plus sign.
    EXPECT_EQ(boxTexts(multiclass, QStringLiteral("CON")), QStringList({"CON", "10", "+0"}));
    // A filled dot marks proficiency and adds the bonus: Wisdom 14 gives +2, and +3 makes +5. The
    // hollow dot below shows the bare modifier, -1 for Strength 8.
    only(multiclass, QStringLiteral("\u25cf Wisdom +5"));
    only(multiclass, QStringLiteral("\u25cb Strength -1"));
    // Intelligence is absent and counts as 10, so the +3 is the proficiency bonus alone.
    only(multiclass, QStringLiteral("\u25cf Arcana +3"));
    only(multiclass, QStringLiteral("\u25cb Stealth +1"));
    only(multiclass, QStringLiteral("Longsword  +5  1d8+3 slashing"));
    // A weapon without a name prints as "Weapon". Its empty attack still keeps the two blanks on
    // either side, which makes four in a row.
    only(multiclass, QStringLiteral("Weapon    1d4"));

    // The blocks stand top to bottom in their order, the texts in theirs.
    const QStringList order{"Mira",
                            "AC",
                            "Abilities",
                            "STR",
                            "Saving throws",
                            "\u25cf Wisdom +5",
                            "Weapons",
                            "Longsword  +5  1d8+3 slashing",
                            "Weapon    1d4",
                            "Features & equipment",
                            "Second Wind",
                            "Action Surge",
                            "Rope",
                            "Notes",
                            "Owes the ferryman"};
    // Below any position on the page, so the first text passes the strict comparison.
    double previous = -1;
    for (const QString& text : order) {
        const double top = only(multiclass, text).text.rect.top();
        // Strictly greater, so two texts on one row cannot both be in the list; "Skills" is
        // therefore checked apart from it.
        EXPECT_GT(top, previous) << text.toStdString();
        previous = top;
    }
    // The two lists stand in columns side by side, so their headings share one top edge.
    EXPECT_EQ(only(multiclass, QStringLiteral("Skills")).text.rect.top(),
              only(multiclass, QStringLiteral("Saving throws")).text.rect.top());

    // An empty name, a null section and a number in place of a section must all fall back to
    // defaults instead of stopping the print.
    const PrintDocument blank = layout(R"({"overview": {"name": ""}, "combat": null, "abilities": 3})");
    only(blank, QStringLiteral("Unnamed character"));
    // Race and background are empty, yet their separators stay.
    only(blank, QStringLiteral("Fighter 1  \u00b7    \u00b7  "));
    only(blank, QStringLiteral("Level 1  \u00b7  Prof +2"));
    EXPECT_EQ(boxTexts(blank, QStringLiteral("AC")), QStringList({"AC", "10"}));
    EXPECT_EQ(boxTexts(blank, QStringLiteral("Speed")), QStringList({"Speed", "30 ft"}));
    EXPECT_EQ(boxTexts(blank, QStringLiteral("CHA")), QStringList({"CHA", "10", "+0"}));
    const QStringList texts = textsOn(blank, 0);
    // Looks at the order of the texts to show what stands between two headings, as an empty weapon
    // list has no text to search for.
    const qsizetype weapons = texts.indexOf(QStringLiteral("Weapons"));
    ASSERT_GE(weapons, 0);
    EXPECT_EQ(texts.at(weapons + 1), QStringLiteral("Features & equipment")) << "no weapon line";
    // Features and equipment each leave one empty line, and the next heading follows them.
    EXPECT_EQ(texts.mid(weapons + 2, 3), QStringList({"", "", "Notes"})) << "absent texts print empty lines";
}

TEST(PrintSheetLayoutTest, BoxesShareTheirRowAndEverythingStaysInsideTheMargins)
{
    const PrintDocument document = layout(R"({"overview": {"name": "Mira"}})");
    ASSERT_EQ(document.pages.size(), 1u);
    const std::vector<PrintBox>& boxes = document.pages[0].boxes;
    // Four boxes for the combat values come first, then six for the abilities.
    ASSERT_EQ(boxes.size(), 10u);
    for (int index = 0; index < 10; ++index) {
        const int count = index < 4 ? 4 : 6;
        const int column = index < 4 ? index : index - 4;
        // 556 is the page width of 612 less a margin of 28 on each side. Four boxes get 139 each,
        // so their left edges are 28, 167, 306 and 445; six get about 92.67 each.
        const double share = 556.0 / count;
        EXPECT_DOUBLE_EQ(boxes[index].rect.left(), 28 + share * column) << index;
        // Each box gives up 6 of its share as the gap to its neighbour, so a box in the row of
        // four is 133 wide.
        EXPECT_DOUBLE_EQ(boxes[index].rect.width(), share - 6) << index;
        // Boxes 0 and 4 open their rows, and the others must have the same top edge.
        EXPECT_DOUBLE_EQ(boxes[index].rect.top(), boxes[index < 4 ? 0 : 4].rect.top()) << index;
    }
    // The page of 612 by 792 less 28 on all sides, so it ends at 584 on the right and 764 at the
    // bottom.
    const QRectF usable(28, 28, 556, 736);
    for (const PrintText& text : document.pages[0].texts)
        EXPECT_TRUE(usable.contains(text.rect)) << text.text.toStdString();
    EXPECT_EQ(only(document, QStringLiteral("Mira")).text.rect.topLeft(), QPointF(28, 28));
    // This line is set against the right margin, 28 + 556 = 584. For a QRectF, right() is the left
    // edge plus the width.
    EXPECT_EQ(only(document, QStringLiteral("Level 1  \u00b7  Prof +2")).text.rect.right(), 584);
}

// Numbered lines of a long text: each printed once, in order, within the page's margins.
void expectLinesOnceInOrder(const PrintDocument& document, const QString& prefix, int count)
{
    int next = 1;
    for (const Placed& placed : allTexts(document)) {
        // Applies to all texts, not just the numbered ones: 764 is the page height of 792 less the
        // margin of 28.
        EXPECT_LE(placed.text.rect.bottom(), 764) << placed.text.text.toStdString();
        if (!placed.text.text.startsWith(prefix))
            continue;
        EXPECT_EQ(placed.text.text, prefix + QString::number(next)) << "lost or repeated";
        ++next;
    }
    // Catches lines missing at the end, which no comparison in the loop would notice.
    EXPECT_EQ(next, count + 1);
}

// Numbers start at 1 and there is no line break after the last, so no empty line is added to the
// text.
QString numberedLines(const QString& prefix, int count)
{
    QStringList lines;
    for (int line = 1; line <= count; ++line)
        lines.append(prefix + QString::number(line));
    return lines.join(QLatin1Char('\n'));
}

TEST(PrintSheetLayoutTest, LongTextsRunOverPagesLineByLine)
{
    SheetData notes;
    notes.notes()["text"] = numberedLines(QStringLiteral("Note "), 100).toStdString();
    const PrintDocument noted = layoutCharacterSheet(notes);
    expectLinesOnceInOrder(noted, QStringLiteral("Note "), 100);
    ASSERT_EQ(noted.pages.size(), 3u) << "the notes do not fit under the rest, so they start a page";
    // Pages are counted from 0, so the notes begin on the second page and end on the third.
    EXPECT_EQ(only(noted, QStringLiteral("Notes")).page, 1);
    // The heading stands right at the top margin, with nothing carried over from the blocks before
    // it.
    EXPECT_EQ(only(noted, QStringLiteral("Notes")).text.rect.top(), 28);
    EXPECT_EQ(only(noted, QStringLiteral("Note 100")).page, 2);

    // The long text now sits in the middle of the sheet, to show that the blocks after it still
    // follow on.
    SheetData features;
    features.features()["features"] = numberedLines(QStringLiteral("Feature "), 120).toStdString();
    features.features()["equipment"] = "Lantern";
    features.notes()["text"] = "Last words";
    const PrintDocument featured = layoutCharacterSheet(features);
    expectLinesOnceInOrder(featured, QStringLiteral("Feature "), 120);
    ASSERT_EQ(featured.pages.size(), 4u);
    EXPECT_EQ(only(featured, QStringLiteral("Features & equipment")).page, 1);
    EXPECT_EQ(only(featured, QStringLiteral("Feature 1")).page, 1) << "the heading keeps its first line";
    EXPECT_EQ(only(featured, QStringLiteral("Lantern")).page, 3);
    // Equipment and notes are short and share the last page with each other instead of starting
    // pages of their own.
    EXPECT_EQ(only(featured, QStringLiteral("Last words")).page, 3);

    // A line longer than the page is wide wraps without losing a word.
    SheetData wide;
    // Sixty different words in one line without a break, so a word lost at a wrap can be told from
    // its neighbours.
    QStringList words;
    for (int word = 1; word <= 60; ++word)
        words.append(QStringLiteral("w") + QString::number(word));
    wide.notes()["text"] = words.join(QLatin1Char(' ')).toStdString();
    const PrintDocument wrapped = layoutCharacterSheet(wide);
    const QStringList texts = textsOn(wrapped, 0);
    const qsizetype heading = texts.indexOf(QStringLiteral("Notes"));
    ASSERT_GE(heading, 0);
    // Notes are the last block, so all texts after the heading belong to them; more than one
    // proves that the line was wrapped.
    EXPECT_GT(texts.size() - heading - 1, 1);
    // The pieces are joined with nothing between them, so the blank at each wrap must have been
    // kept in one of them. Were it dropped, two words such as "w9" and "w10" would run together
    // and fail.
    EXPECT_EQ(texts.mid(heading + 1).join(QString()).split(QLatin1Char(' '), Qt::SkipEmptyParts), words);
}

// The real poppler tools on the PDF the fake printed.
class PrintCharacterSheetTest : public test::SheetScreenFixture
{
protected:
    // Runs a tool to its end and returns what it printed. The wait gives up after 20 seconds and
    // also fails when the program could not be started.
    QString run(const QString& program, QStringList arguments)
    {
        QProcess process;
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(20000)) << program.toStdString() << " is missing (scripts/setup)";
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QString save(const QByteArray& pdf, const QString& name)
    {
        const QString path = m_dir.filePath(name + QStringLiteral(".pdf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pdf);
        // The file is closed, and its data flushed, when it goes out of scope at the return, so a
        // tool started afterwards reads it whole.
        return path;
    }

    // The page's text with every run of blanks made one space, one at each end too.
    QString text(const QString& path, int page)
    {
        const QString number = QString::number(page);
        // First and last page are the same number, which limits the output to that page, and "-"
        // sends it to standard output for run() to collect.
        const QString words =
            run(QStringLiteral("pdftotext"), {"-layout", "-f", number, "-l", number, path, "-"});
        // The blanks at both ends let a search for " Note 1 " find the note even at the edge of a
        // page without also matching "Note 10". Blanks doubled in the layout and line breaks
        // become one, so expected texts are written with single blanks.
        return QLatin1Char(' ') + words.simplified() + QLatin1Char(' ');
    }

    // Every page rendered at one pixel a point into <build>/screenshots, for a person to look at.
    void render(const QString& path, const QString& name)
    {
        // Beside the test program rather than in the temporary folder, so the pictures are still
        // there after the test.
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        ASSERT_TRUE(QDir().mkpath(folder));
        run(QStringLiteral("pdftoppm"), {"-png", "-r", "72", path, folder + QLatin1Char('/') + name});
    }

    // Signs in before the sheet is created and opened, and stores it under the character's own
    // name.
    CharacterSheetScreen* open(const SheetData& sheet)
    {
        startSignedIn();
        return openSheet(createSheet(sheet, sheet.name()));
    }

    void pressCtrlP()
    {
        // The key goes to whichever widget has the focus, as from a real keyboard, so the shortcut
        // has to work from there, even from inside a text field.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, Qt::Key_P, Qt::ControlModifier);
        settle();
    }

    // Holds the saved PDFs and is removed together with the fixture.
    QTemporaryDir m_dir;
};

TEST_F(PrintCharacterSheetTest, CtrlPPrintsADocumentOfLetterPagesWithItsFontsEmbedded)
{
    SheetData sheet(Json::parse(R"({
        "overview": {"name": "Mira", "race": "Elf", "background": "Sage",
                     "classes": [{"name": "Fighter", "level": 3}, {"name": "Wizard", "level": 2}]},
        "abilities": {"str": 8, "dex": 12, "wis": 14},
        "combat": {"ac": 16, "hp": 7, "max_hp": 12, "speed": 25},
        "skills_saves": {"saves": ["wis"]},
        "weapons": [{"name": "Longsword", "attack": "+5", "damage": "1d8+3 slashing"}],
        "features_equipment": {"features": "Second Wind", "equipment": "Rope, 50 ft"}
    })"));
    // One hundred notes push the document to three pages, which the checks below rely on.
    sheet.notes()["text"] = numberedLines(QStringLiteral("Note "), 100).toStdString();
    ASSERT_NE(open(sheet), nullptr);
    pressCtrlP();
    ASSERT_EQ(printing.jobs.size(), 1u);
    // The job has a neutral name and not that of the character.
    EXPECT_EQ(printing.jobs[0].name, QStringLiteral("Document"));
    const QString path = save(printing.jobs[0].pdf, QStringLiteral("sheet"));
    render(path, QStringLiteral("print-sheet"));

    const QString info = run(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+612 x 792 pts"))))
        << info.toStdString();
    // A field may be listed but must have no value. The pattern allows just blanks and tabs after
    // the colon, as a line break would let it match the start of the next line.
    for (const char* field : {"Title:", "Author:", "Subject:"})
        EXPECT_FALSE(info.contains(QRegularExpression(
            QStringLiteral("^") + QLatin1String(field) + "[ \\t]+\\S", QRegularExpression::MultilineOption)))
            << field << "\n"
            << info.toStdString();

    const QStringList fonts =
        run(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(fonts.size(), 2) << "a heading, a rule and at least one font";
    // Skips the heading and the rule of the table, leaving one line per font.
    for (const QString& line : fonts.mid(2)) {
        EXPECT_TRUE(line.contains(QStringLiteral("DejaVu"))) << line.toStdString();
        EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("\\s(yes|no)\\s+yes\\s"))))
            << "not embedded: " << line.toStdString();
    }

    const QString first = text(path, 1);
    for (const char* expected :
         {"Mira", "Fighter 3 / Wizard 2 \u00b7 Elf \u00b7 Sage", "Level 5 \u00b7 Prof +3", "AC", "16", "7/12",
          "25 ft", "+1", "STR", "8 ", "-1", "\u25cf Wisdom +5", "\u25cb Strength -1", "\u25cb Stealth +1",
          "Longsword +5 1d8+3 slashing", "Features & equipment", "Second Wind", "Rope, 50 ft"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(expected))) << expected << "\n" << first.toStdString();
    // The notes do not fit under the other blocks, so none of them may begin on the first page.
    EXPECT_FALSE(first.contains(QStringLiteral("Note 1 ")));
    const QString second = text(path, 2);
    const QString third = text(path, 3);
    EXPECT_TRUE(second.startsWith(QStringLiteral(" Notes Note 1 Note 2 "))) << second.toStdString();
    for (int line = 1; line <= 100; ++line) {
        const QString note = QStringLiteral(" Note %1 ").arg(line);
        // Each search gives 0 or 1, and the sum must be 1: 0 would be a lost note, 2 one printed
        // on both pages.
        EXPECT_EQ(int(second.contains(note)) + int(third.contains(note)), 1) << line;
    }
}

TEST_F(PrintCharacterSheetTest, EditModePrintsTheUnsavedEditsAndTheJobKeepsItsPages)
{
    CharacterSheetScreen* page = open(SheetData(Json::parse(R"({"overview": {"name": "Mira"}})")));
    ASSERT_NE(page, nullptr);
    page->enterEdit();
    settle();
    auto* name = get<AppTextField>(QStringLiteral("field_name"));
    name->lineEdit()->setFocus();
    // Moves the cursor to the end without selecting, so the typed letters are added to "Mira" and
    // replace nothing.
    name->lineEdit()->end(false);
    QTest::keyClicks(name->lineEdit(), QStringLiteral("bel"));
    pressCtrlP();
    ASSERT_EQ(printing.jobs.size(), 1u);
    // Printing must leave the edit session and the focus as they were, so that typing can go on.
    EXPECT_TRUE(page->isEditing());
    EXPECT_EQ(name->lineEdit(), QApplication::focusWidget());
    const QString printed = save(printing.jobs[0].pdf, QStringLiteral("edited"));
    EXPECT_TRUE(text(printed, 1).startsWith(QStringLiteral(" Mirabel "))) << text(printed, 1).toStdString();

    // The dialog asks again after the sheet changed: it gets the same pages.
    QTest::keyClicks(name->lineEdit(), QStringLiteral("la"));
    // Confirms that the sheet really changed, as otherwise equal pages below would prove nothing.
    EXPECT_EQ(page->sheet().name(), QStringLiteral("Mirabella"));
    // Calls the paint function of the first job again. It must draw the pages laid out when Ctrl+P
    // was pressed, still with "Mirabel", rather than read the sheet anew.
    const QString again = save(test::FakePrinting::writePdf(printing.jobs[0].paint), QStringLiteral("again"));
    EXPECT_EQ(text(again, 1), text(printed, 1));
}

} // namespace
} // namespace rurevuru
