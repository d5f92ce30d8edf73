/*
 * Shows the sheet's headline facts as small cards in a grid whose column count follows the width.
 * The constructor fixes the order of the cards, values returns the texts in the same order, and
 * refresh pairs them by index.
 */
#include "features/characters/sheet/view/overview_meta.h"

#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/sheet_grid_layout.h"
#include "widgets/meta_stat_card.h"
#include "widgets/page_helpers.h"

namespace rurevuru {
namespace {

// Handed to the grid layout as its rule for columns: 720 wide gives three, 719 and 420 give two,
// 419 gives one.
int overviewColumns(int width)
{
    if (width >= 720)
        return 3;
    return width >= 420 ? 2 : 1;
}

} // namespace

OverviewMeta::OverviewMeta(const SheetData& sheet, QWidget* parent)
    : QWidget(parent), m_sheet(sheet), m_grid(new SheetGridLayout(overviewColumns, kGap, kGap, this))
{
    setObjectName(QStringLiteral("sheetOverview"));
    // Each label must stand at the same place as its text in values(); moving one without the
    // other puts a value under the wrong label.
    const QList<QPair<QString, const char*>> cards{
        {QStringLiteral("Player"), "user"},          {QStringLiteral("Alignment"), "scale"},
        {QStringLiteral("Experience"), "trophy"},    {QStringLiteral("Proficiency"), "award"},
        {QStringLiteral("Inspiration"), "sparkles"}, {QStringLiteral("Passive Perception"), "eye"},
    };
    for (const auto& [label, icon] : cards) {
        auto* card = new MetaStatCard(IconId(icon), label, QString(), this);
        m_cards.append(card);
        m_grid->addWidget(card);
    }
    refresh();
}

QStringList OverviewMeta::values(const SheetData& sheet)
{
    const Json& overview = sheet::at(sheet.sections, "overview");
    // Blank player or alignment texts go through dash, whereas a missing "xp" falls back to "0"
    // and reads "0 XP".
    return {
        dash(sheet::readText(sheet::at(overview, "player"))),
        dash(sheet::readText(sheet::at(overview, "alignment"))),
        sheet::readText(sheet::at(overview, "xp"), QStringLiteral("0")) + QStringLiteral(" XP"),
        signedNumber(sheet.proficiency()),
        sheet.inspiration() ? QStringLiteral("Yes") : QStringLiteral("No"),
        QString::number(sheet.passivePerception()),
    };
}

void OverviewMeta::refresh()
{
    const QStringList shown = values(m_sheet);
    // The loop runs over the cards, so values() must return at least as many texts; QList::at
    // requires an index in range.
    for (int i = 0; i < m_cards.size(); ++i)
        m_cards.at(i)->setValue(shown.at(i));
}

} // namespace rurevuru

#include "moc_overview_meta.cpp"
