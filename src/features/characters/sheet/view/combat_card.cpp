/*
 * Presents the combat numbers of a sheet as a grid of labelled boxes. The constructor makes the
 * boxes in a fixed label order, the static values function turns the sheet into texts in that same
 * order, and refresh joins the two by index.
 */
#include "features/characters/sheet/view/combat_card.h"

#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/mini_stat.h"
#include "features/characters/sheet/sheet_stat_grid.h"

namespace rurevuru {

// The grid is created as an argument to the base class and fetched back with body(), so the cast
// holds only while body() returns that same widget.
CombatCard::CombatCard(const SheetData& sheet, QWidget* parent)
    : SectionCard(QStringLiteral("Combat"), QString(), new SheetStatGrid, nullptr, parent,
                  SectionStyle::Sheet),
      m_sheet(sheet), m_grid(static_cast<SheetStatGrid*>(body()))
{
    setObjectName(QStringLiteral("sheetCombat"));
    for (const char* label :
         {"Armor Class", "Initiative", "Speed", "Hit Points", "Temporary HP", "Hit Dice", "Death Saves"}) {
        auto* stat = new MiniStat(QString::fromLatin1(label), QString());
        m_stats.append(stat);
        m_grid->addCell(stat);
    }
    refresh();
}

QList<CombatCard::Shown> CombatCard::values(const SheetData& sheet)
{
    const Json& combat = sheet::at(sheet.sections, "combat");
    const QString successes = sheet::readText(sheet::at(combat, "death_success"), QStringLiteral("0"));
    const QString failures = sheet::readText(sheet::at(combat, "death_fail"), QStringLiteral("0"));
    // One entry per label in the constructor, in the same order. With 23 of 31 hit points the
    // fourth reads "23 / 31"; hit dice also carry their type as a suffix. Death saves take both
    // texts in a single arg call, so a percent sign in the first cannot be mistaken for the second
    // placeholder.
    return {
        {QString::number(sheet.ac()), {}},
        {signedNumber(sheet.initiative()), {}},
        {QString::number(sheet.speed()) + QStringLiteral(" ft"), {}},
        {QStringLiteral("%1 / %2").arg(sheet.hp()).arg(sheet.maxHp()), {}},
        {QString::number(sheet.tempHp()), {}},
        {QStringLiteral("%1 / %2").arg(sheet.hitDiceLeft()).arg(sheet.hitDiceMax()),
         sheet.hitDiceType().trimmed()},
        // No-break spaces keep each count whole; a narrow cell breaks only around the dot.
        {QStringLiteral("S\u00A0%1/3 \u00B7 F\u00A0%2/3").arg(successes, failures), {}},
    };
}

void CombatCard::refresh()
{
    const QList<Shown> shown = values(m_sheet);
    for (int i = 0; i < m_stats.size(); ++i)
        m_stats.at(i)->setValue(shown.at(i).value, shown.at(i).suffix);
}

} // namespace rurevuru

#include "moc_combat_card.cpp"
