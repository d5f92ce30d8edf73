/*
 * Shows three spellcasting figures above three captioned groups of pills. The constructor makes
 * the figures, and the groups through makeGroup(), once; refresh() then rereads the sheet and
 * passes each group's texts to fill(). The pill and ability queries read the widgets back, so they
 * report what the last refresh() showed.
 */
#include "features/characters/sheet/view/spellcasting_card.h"

#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/mini_stat.h"
#include "features/characters/sheet/pill.h"
#include "features/characters/sheet/sheet_stat_grid.h"
#include "rules/rules.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "widgets/page_helpers.h"
#include "widgets/wrap_layout.h"

#include <QBoxLayout>

namespace rurevuru {

SpellcastingCard::SpellcastingCard(const SheetData& sheet, QWidget* parent)
    : SectionCard(QStringLiteral("Spellcasting"), QString(), new QWidget, nullptr, parent,
                  SectionStyle::Sheet),
      m_sheet(sheet)
{
    setObjectName(QStringLiteral("sheetSpellcasting"));
    auto* column = new QVBoxLayout(body());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* grid = new SheetStatGrid;
    // The order matters: refresh() and abilityShown() address these by index.
    m_stats = {new MiniStat(QStringLiteral("Spellcasting ability"), QString(), {}, true),
               new MiniStat(QStringLiteral("Spell save DC"), QString()),
               new MiniStat(QStringLiteral("Spell attack"), QString())};
    for (MiniStat* stat : m_stats)
        grid->addCell(stat);
    column->addWidget(grid);
    m_slots = makeGroup(QStringLiteral("Spell slots"));
    m_cantrips = makeGroup(QStringLiteral("Cantrips"));
    m_spells = makeGroup(QStringLiteral("Spells"));
    // Looped over by pointer, because a PillGroup holds a unique_ptr and cannot be copied.
    for (const PillGroup* group : {&m_slots, &m_cantrips, &m_spells})
        column->addWidget(group->box);
    refresh();
}

// The box has no parent until the constructor adds it to the card's column.
SpellcastingCard::PillGroup SpellcastingCard::makeGroup(const QString& caption)
{
    PillGroup group;
    group.box = new QWidget;
    auto* column = new QVBoxLayout(group.box);
    // The space above a group belongs to its box, so a hidden group leaves no gap behind.
    column->setContentsMargins(0, space::xl, 0, 0);
    column->setSpacing(space::md);
    group.caption = new TextLabel(caption, TextRole::LabelSmall);
    styleSheetCaption(group.caption);
    column->addWidget(group.caption);
    group.none = new TextLabel(QStringLiteral("\u2014"), TextRole::BodyMedium);
    group.none->setColorToken(&AppTokens::mutedForeground);
    column->addWidget(group.none);
    auto* pills = new QWidget;
    group.pills = std::make_unique<KeyedRowList<QString, Pill>>(
        new WrapLayout(pills, space::md, space::md),
        KeyedRowList<QString, Pill>::Recipe{
            .key = {},
            .make = [](const QString&, int) { return new Pill(QString()); },
            .update = [](Pill* pill, const QString& text) { pill->setText(text); },
            .leave = {},
            .same = {},
        });
    group.pills->setEmptyState(group.none);
    column->addWidget(pills);
    return group;
}

void SpellcastingCard::fill(PillGroup& group, const QStringList& texts)
{
    group.pills->apply(texts);
}

QStringList SpellcastingCard::textsOf(const PillGroup& group)
{
    QStringList texts;
    for (const Pill* pill : group.pills->rows())
        texts << pill->text();
    return texts;
}

void SpellcastingCard::refresh()
{
    // Trimmed first, so an ability of spaces alone reaches dash() as an empty string.
    m_stats.at(0)->setValue(dash(m_sheet.spellAbility().trimmed()));
    m_stats.at(1)->setValue(QString::number(m_sheet.spellDc()));
    m_stats.at(2)->setValue(signedNumber(m_sheet.spellAtk()));
    QStringList slotTexts;
    // Shows slots left out of the maximum: level 3 with max 4 and used 1 reads "L3 3/4".
    for (const auto& [level, slot] : m_sheet.activeSpellSlots())
        slotTexts << QStringLiteral("L%1 %2/%3").arg(level).arg(slot.max - slot.used).arg(slot.max);
    fill(m_slots, slotTexts);
    // Without active slots this group goes away, caption included, while cantrips and spells keep
    // their captions when empty.
    m_slots.box->setVisible(!slotTexts.isEmpty());
    fill(m_cantrips, m_sheet.knownCantrips());
    fill(m_spells, m_sheet.knownSpells());
}

QStringList SpellcastingCard::slotPills() const
{
    // isHidden() looks at the box's own flag, so the answer is right even while the page around it
    // is not on screen; isVisible() would be false then.
    return m_slots.box->isHidden() ? QStringList() : textsOf(m_slots);
}

QStringList SpellcastingCard::cantripPills() const
{
    return textsOf(m_cantrips);
}

QStringList SpellcastingCard::spellPills() const
{
    return textsOf(m_spells);
}

QString SpellcastingCard::abilityShown() const
{
    return m_stats.at(0)->valueText()->text();
}

} // namespace rurevuru

#include "moc_spellcasting_card.cpp"
