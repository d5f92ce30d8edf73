/*
 * Turns a sheet into texts and boxes with fixed places on pages. Each section is first built as
 * one or more slices whose coordinates start at their own top left corner; Flow then adds the left
 * margin and the running height and decides where pages break. Text is measured with printFont,
 * the same font the painter uses, so lines wrapped here keep their width on paper. Flow only moves
 * downwards, so the order of the add calls is the order on paper.
 */
#include "features/characters/sheet/print/print_sheet_layout.h"

#include "data/sheet/sheet_data.h"
#include "rules/rules.h"

#include <QFontMetricsF>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <utility>

namespace rurevuru {
namespace {

// The usable area starts at (28, 28), ends at y = 792 - 28 = 764 and is 612 - 56 = 556 wide.
constexpr double kTop = PrintDocument::kMargin;
constexpr double kBottom = PrintDocument::kPageHeight - PrintDocument::kMargin;
constexpr double kLeft = PrintDocument::kMargin;
constexpr double kWidth = PrintDocument::kPageWidth - 2 * PrintDocument::kMargin;
constexpr double kBlockGap = 12;
constexpr double kNotesGap = 8;
constexpr double kBoxPadding = 8;
constexpr double kBoxSpacing = 6;
constexpr int kBody = 12;
constexpr int kTitle = 22;
constexpr int kSubtitle = 11;
constexpr int kBoxLabel = 9;
const QString kSeparator = QStringLiteral("  \u00b7  ");

double lineHeight(int size, bool bold)
{
    // A font pixel counts as one point here, so the spacing adds directly to page coordinates.
    return QFontMetricsF(printFont(size, bold)).lineSpacing();
}

// The text's lines as they fit `width`, its own line breaks kept; an empty text is one
// empty line.
QStringList wrapLines(const QString& text, int size, bool bold, double width)
{
    QString plain = text;
    // The pair has to go before the lone carriage return, or one Windows line break would become
    // two.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextOption option;
    // Breaks between words where it can, and inside a word that is wider than the whole line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QFont font = printFont(size, bold);
    QStringList lines;
    for (const QString& paragraph : plain.split(QLatin1Char('\n'))) {
        if (paragraph.isEmpty()) {
            lines.append(QString());
            continue;
        }
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Setting the width is what breaks the line, so the start and length are read only
            // afterwards; the next createLine continues from there.
            line.setLineWidth(width);
            lines.append(paragraph.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return lines;
}

// Adds the texts and boxes of `from` to `into`, moved by (dx, dy).
void appendMoved(PrintPage& into, const PrintPage& from, double dx, double dy)
{
    // Works on copies, so `from` keeps its own coordinates and can be placed again elsewhere.
    for (PrintText text : from.texts) {
        text.rect.translate(dx, dy);
        into.texts.push_back(std::move(text));
    }
    for (PrintBox box : from.boxes) {
        box.rect.translate(dx, dy);
        into.boxes.push_back(box);
    }
}

// A piece of a block that is never split over two pages; its places are relative to its top.
struct Slice
{
    double height = 0;
    PrintPage items;

    void append(const Slice& other, double dx, double dy)
    {
        appendMoved(items, other.items, dx, dy);
        // The height is the lowest bottom edge, not a sum. With a height of 20, adding a 40 high
        // slice at dy = 20 gives 60, but at dy = 0 gives 40, which is what side by side columns
        // need.
        height = std::max(height, dy + other.height);
    }
};

using Block = std::vector<Slice>;

// Lines stacked top to bottom in a column starting at x = 0.
class Stack
{
public:
    explicit Stack(double width) : m_width(width) {}

    void text(const QString& text, int size, bool bold = false, bool centred = false)
    {
        const double height = lineHeight(size, bold);
        // Each wrapped line becomes a text of its own at the current height, which then grows by
        // one line.
        for (const QString& line : wrapLines(text, size, bold, m_width)) {
            m_slice.items.texts.push_back(
                {line, QRectF(0, m_slice.height, m_width, height), size, bold, centred});
            m_slice.height += height;
        }
    }
    void gap(double height) { m_slice.height += height; }
    const Slice& slice() const { return m_slice; }

private:
    double m_width;
    Slice m_slice;
};

struct Cell
{
    QString label;
    QString value; // one centred line per line of its own
};

// Equal-width outlined boxes side by side, each keeping its spacing to the right, centred
// in the row's height.
Slice boxRow(const std::vector<Cell>& cells)
{
    // Needs at least one cell. Four cells get a share of 556 / 4 = 139 each: a box of 133 and 6 of
    // spacing, with 133 - 16 = 117 left for the text.
    const double share = kWidth / static_cast<double>(cells.size());
    const double width = share - kBoxSpacing;
    std::vector<Slice> contents;
    double rowHeight = 0;
    for (const Cell& cell : cells) {
        // This first pass only measures, because no box can be centred before the tallest one is
        // known.
        Stack stack(width - 2 * kBoxPadding);
        stack.text(cell.label, kBoxLabel, false, true);
        stack.text(cell.value, kBody, false, true);
        contents.push_back(stack.slice());
        rowHeight = std::max(rowHeight, stack.slice().height + 2 * kBoxPadding);
    }
    Slice row;
    for (std::size_t index = 0; index < cells.size(); ++index) {
        const double height = contents[index].height + 2 * kBoxPadding;
        const double x = share * static_cast<double>(index);
        // The tallest box gets y = 0; in a row 60 high, a box of 44 starts at 8.
        const double y = (rowHeight - height) / 2;
        row.items.boxes.push_back({QRectF(x, y, width, height)});
        row.append(contents[index], x + kBoxPadding, y + kBoxPadding);
    }
    // append counted only down to the end of the text, which leaves out the bottom padding of the
    // tallest box, so the full height is set here.
    row.height = rowHeight;
    return row;
}

// A heading and texts, one slice per line so a long text can run over pages; the heading
// stays with the first line.
Block textBlock(const QString& heading, const QStringList& texts)
{
    Block block;
    Stack title(kWidth);
    title.text(heading, kBody, true);
    Slice first = title.slice();
    // Stays true until one line has joined the heading's slice. With no texts at all, such as a
    // sheet without weapons, the heading is the whole block.
    bool headingAlone = true;
    const double height = lineHeight(kBody, false);
    for (const QString& text : texts) {
        for (const QString& line : wrapLines(text, kBody, false, kWidth)) {
            Slice slice;
            slice.items.texts.push_back({line, QRectF(0, 0, kWidth, height), kBody, false, false});
            slice.height = height;
            if (headingAlone) {
                // Using the current height as the offset puts the line right under the heading and
                // makes the slice grow by it.
                first.append(slice, 0, first.height);
                headingAlone = false;
            } else {
                block.push_back(std::move(slice));
            }
        }
    }
    block.insert(block.begin(), std::move(first));
    return block;
}

QString overviewText(const SheetData& sheet, const char* key)
{
    return sheet::readText(sheet::at(sheet::at(sheet.sections, "overview"), key));
}

Slice headerRow(const SheetData& sheet)
{
    const QString name = sheet.name().isEmpty() ? QStringLiteral("Unnamed character") : sheet.name();
    const QString level = QStringLiteral("Level ") + QString::number(sheet.level()) + kSeparator +
                          QStringLiteral("Prof ") + signedNumber(sheet.proficiency());
    // The level column is as wide as its text, rounded up so that a fraction cannot force a wrap,
    // but at most half the row, 278; longer text wraps.
    const double levelWidth =
        std::min(kWidth / 2, std::ceil(QFontMetricsF(printFont(kBody, false)).horizontalAdvance(level)));
    Stack left(kWidth - levelWidth);
    left.text(name, kTitle, true);
    left.gap(4);
    left.text(sheet.classLine() + kSeparator + overviewText(sheet, "race") + kSeparator +
                  overviewText(sheet, "background"),
              kSubtitle);
    Stack right(levelWidth);
    right.text(level, kBody);
    const double height = std::max(left.slice().height, right.slice().height);
    Slice row;
    // The shorter column moves down by the difference in height, so both end on the same bottom
    // edge.
    row.append(left.slice(), 0, height - left.slice().height);
    row.append(right.slice(), kWidth - levelWidth, height - right.slice().height);
    return row;
}

Slice statBoxes(const SheetData& sheet)
{
    return boxRow({
        {QStringLiteral("AC"), QString::number(sheet.ac())},
        {QStringLiteral("HP"),
         QString::number(sheet.hp()) + QLatin1Char('/') + QString::number(sheet.maxHp())},
        {QStringLiteral("Speed"), QString::number(sheet.speed()) + QStringLiteral(" ft")},
        {QStringLiteral("Init"), signedNumber(sheet.initiative())},
    });
}

Slice abilities(const SheetData& sheet)
{
    std::vector<Cell> cells;
    for (qsizetype index = 0; index < abilityKeys.size(); ++index) {
        const int score = sheet.abilityScore(abilityKeys[index]);
        // wrapLines keeps the line break, so the modifier stands on its own line under the score.
        cells.push_back({abilityNames[index].left(3).toUpper(),
                         QString::number(score) + QLatin1Char('\n') + signedNumber(abilityModifier(score))});
    }
    Stack heading(kWidth);
    heading.text(QStringLiteral("Abilities"), kBody, true);
    heading.gap(6);
    Slice block = heading.slice();
    // The heading's height already includes the gap of 6, so the boxes start below both.
    block.append(boxRow(cells), 0, block.height);
    return block;
}

QString mark(bool on)
{
    return on ? QStringLiteral("\u25cf ") : QStringLiteral("\u25cb ");
}

Slice savesAndSkills(const SheetData& sheet)
{
    // Saves take one third, about 185, and skills the other two thirds, starting where the saves
    // end.
    const double share = kWidth / 3;
    Stack saves(share);
    saves.text(QStringLiteral("Saving throws"), kBody, true);
    const QStringList proficientSaves = sheet.saveProficiencies();
    for (qsizetype index = 0; index < abilityKeys.size(); ++index) {
        const QString& key = abilityKeys[index];
        saves.text(mark(proficientSaves.contains(key)) + abilityNames[index] + QLatin1Char(' ') +
                       signedNumber(sheet.saveTotal(key)),
                   kBody);
    }
    Stack skills(2 * share);
    skills.text(QStringLiteral("Skills"), kBody, true);
    const QStringList proficientSkills = sheet.skillProficiencies();
    for (const SkillDef& skill : skillDefs())
        skills.text(mark(proficientSkills.contains(skill.key)) + skill.label + QLatin1Char(' ') +
                        signedNumber(sheet.skillTotal(skill)),
                    kBody);
    Slice row;
    // Both columns start at 0, so the row is as high as the longer one. As a single slice it is
    // never split over two pages.
    row.append(saves.slice(), 0, 0);
    row.append(skills.slice(), share, 0);
    return row;
}

QStringList weaponLines(const SheetData& sheet)
{
    QStringList lines;
    for (const Json& row : sheet.weapons())
        lines.append(sheet::readText(sheet::at(row, "name"), QStringLiteral("Weapon")) +
                     QStringLiteral("  ") + sheet::readText(sheet::at(row, "attack")) + QStringLiteral("  ") +
                     sheet::readText(sheet::at(row, "damage")));
    return lines;
}

// Places blocks page after page.
class Flow
{
public:
    // One page exists from the start, because place writes to the last page.
    Flow() { m_document.pages.emplace_back(); }

    void add(const Block& block, double gapBefore)
    {
        double total = 0;
        for (const Slice& slice : block)
            total += slice.height;
        if (!atTop()) {
            // A block that fits with its gap stays on this page. Otherwise it starts a new page
            // without the gap: at y = 500, a block of 300 with a gap of 12 would end at 812, past
            // 764, so it moves to y = 28.
            if (m_y + gapBefore + total <= kBottom) {
                m_y += gapBefore;
                for (const Slice& slice : block)
                    place(slice);
                return;
            }
            newPage();
        }
        for (const Slice& slice : block) {
            // Splitting matters only for a block higher than a page's 736. A slice at the top of a
            // page is placed even if it is too high, since another new page would give it no more
            // room.
            if (!atTop() && m_y + slice.height > kBottom)
                newPage();
            place(slice);
        }
    }

    // Moves the pages out, so it has to be the last call on a flow.
    PrintDocument take() { return std::move(m_document); }

private:
    // The exact comparison holds because the start value and newPage both assign kTop itself.
    bool atTop() const { return m_y == kTop; }

    void newPage()
    {
        m_document.pages.emplace_back();
        m_y = kTop;
    }

    void place(const Slice& slice)
    {
        appendMoved(m_document.pages.back(), slice.items, kLeft, m_y);
        m_y += slice.height;
    }

    PrintDocument m_document;
    double m_y = kTop;
};

} // namespace

PrintDocument layoutCharacterSheet(const SheetData& sheet)
{
    const Json& features = sheet::at(sheet.sections, "features_equipment");
    Flow flow;
    flow.add({headerRow(sheet)}, 0);
    flow.add({statBoxes(sheet)}, kBlockGap);
    flow.add({abilities(sheet)}, kBlockGap);
    flow.add({savesAndSkills(sheet)}, kBlockGap);
    flow.add(textBlock(QStringLiteral("Weapons"), weaponLines(sheet)), kBlockGap);
    // Both texts share one heading, and an empty one still takes up an empty line.
    flow.add(textBlock(QStringLiteral("Features & equipment"),
                       {sheet::readText(sheet::at(features, "features")),
                        sheet::readText(sheet::at(features, "equipment"))}),
             kBlockGap);
    flow.add(textBlock(QStringLiteral("Notes"),
                       {sheet::readText(sheet::at(sheet::at(sheet.sections, "notes"), "text"))}),
             kNotesGap);
    return flow.take();
}

} // namespace rurevuru
