/*
 * Shows a fixed table of character details as compact boxes, read from the "appearance" section of
 * the sheet. The table drives both steps: the constructor makes one box per entry, and refresh
 * fills box i from the key of entry i.
 */
#include "features/characters/sheet/view/appearance_card.h"

#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/mini_stat.h"
#include "features/characters/sheet/sheet_stat_grid.h"
#include "features/characters/sheet/sheet_text_section.h"
#include "widgets/page_helpers.h"

#include <QBoxLayout>

#include <array>

namespace rurevuru {
namespace {

struct Detail
{
    const char* label;
    const char* key;
};

// Label on the box, then the key in the stored section. A new entry here gains its box and its
// value without further changes, and the order here is the order on screen.
constexpr std::array<Detail, 8> kDetails{{
    {"Gender", "gender"},
    {"Pronouns", "pronouns"},
    {"Age", "age"},
    {"Height", "height"},
    {"Weight", "weight"},
    {"Eyes", "eyes"},
    {"Skin", "skin"},
    {"Hair", "hair"},
}};

} // namespace

AppearanceCard::AppearanceCard(const SheetData& sheet, QWidget* parent)
    : SectionCard(QStringLiteral("Appearance"), QString(), new QWidget, nullptr, parent, SectionStyle::Sheet),
      m_sheet(sheet)
{
    setObjectName(QStringLiteral("sheetAppearance"));
    auto* grid = new SheetStatGrid;
    for (const Detail& detail : kDetails) {
        auto* stat = new MiniStat(QString::fromLatin1(detail.label), QString(), {}, true);
        m_stats.append(stat);
        grid->addCell(stat);
    }
    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(grid);
    // Runs last because refresh expects a box for every table entry.
    refresh();
}

void AppearanceCard::refresh()
{
    for (std::size_t i = 0; i < kDetails.size(); ++i)
        m_stats.at(qsizetype(i))->setValue(dash(storedSheetText(m_sheet, "appearance", kDetails[i].key)));
}

} // namespace rurevuru

#include "moc_appearance_card.cpp"
