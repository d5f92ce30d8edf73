/*
 * Builds the page's cards by section key and keeps them through reordering, hiding and refreshing.
 * place() takes the order and the hidden set, slotFor() finds or makes the slot around a card, and
 * section() makes the card and records its refresher under the same key. To build in steps, call
 * holdAfter() before the first place(), then makeNext() until it returns null, with
 * makeMorePieces() for the rest of a section that came unfinished.
 */
#include "features/characters/sheet/view/sheet_view_body.h"

#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/view/abilities_card.h"
#include "features/characters/sheet/view/appearance_card.h"
#include "features/characters/sheet/view/changelog_card.h"
#include "features/characters/sheet/view/combat_card.h"
#include "features/characters/sheet/view/features_equipment_row.h"
#include "features/characters/sheet/view/notes_card.h"
#include "features/characters/sheet/view/overview_meta.h"
#include "features/characters/sheet/view/personality_card.h"
#include "features/characters/sheet/view/resources_card.h"
#include "features/characters/sheet/view/saves_skills_row.h"
#include "features/characters/sheet/view/spellcasting_card.h"
#include "features/characters/sheet/view/text_pair_row.h"
#include "features/characters/sheet/view/weapons_card.h"

#include <QVBoxLayout>

namespace rurevuru {

// The cards share this reference to the sheet, so the sheet must outlive the body.
SheetViewBody::SheetViewBody(SheetData& sheet, std::function<void()> onChanged,
                             std::function<void()> onActions, QWidget* parent)
    : QWidget(parent), m_sheet(sheet), m_onChanged(std::move(onChanged)), m_onActions(std::move(onActions)),
      m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("sheetViewBody"));
    // A section joining below repaints only what it uncovers.
    setAttribute(Qt::WA_StaticContents);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
}

QWidget* SheetViewBody::section(const QString& key)
{
    // Records a call to the card's own refresh(), because the cards are handled here only by their
    // concrete types. The captured pointer stays good because the slot owns the card and slots are
    // kept as long as the body.
    const auto keep = [this, &key](auto* card) {
        m_refreshers.insert(key, [card] { card->refresh(); });
        return card;
    };
    if (key == QLatin1String("overview"))
        return keep(new OverviewMeta(m_sheet));
    if (key == QLatin1String("abilities"))
        return keep(new AbilitiesCard(m_sheet));
    if (key == QLatin1String("combat"))
        return keep(new CombatCard(m_sheet));
    if (key == QLatin1String("skills_saves")) {
        // Starts empty only when made by makeNext(); place() gets the row with all its lines.
        auto* row = new SavesSkillsRow(
            m_sheet, [this] { m_onChanged(); }, m_makingInPieces);
        if (m_makingInPieces)
            m_inPieces = row;
        return keep(row);
    }
    if (key == QLatin1String("spellcasting"))
        return keep(new SpellcastingCard(m_sheet));
    if (key == QLatin1String("changelog"))
        return keep(new ChangelogCard(m_sheet));
    if (key == QLatin1String("resources"))
        return keep(new ResourcesCard(m_sheet));
    if (key == QLatin1String("weapons"))
        return keep(new WeaponsCard(m_sheet, [this] { m_onActions(); }));
    if (key == QLatin1String("notes"))
        return keep(new NotesCard(m_sheet, [this] { m_onChanged(); }));
    if (key == QLatin1String("personality"))
        return keep(new PersonalityCard(m_sheet));
    if (key == QLatin1String("features_equipment"))
        return keep(new FeaturesEquipmentRow(m_sheet));
    if (key == QLatin1String("appearance"))
        return keep(new AppearanceCard(m_sheet));
    if (key == QLatin1String("story"))
        return keep(new StoryRow(m_sheet));
    if (key == QLatin1String("extra"))
        return keep(new ExtraRow(m_sheet));
    // Sections whose cards come later, achievements and unknown keys: an empty box.
    auto* empty = new QWidget;
    // No refresher is recorded for this key, so refresh() and makeNext() find an empty function
    // and skip it.
    empty->setFixedSize(0, 0);
    return empty;
}

QWidget* SheetViewBody::slotFor(const QString& key)
{
    if (QWidget* slot = m_slots.value(key))
        return slot;
    auto* slot = new QWidget(this);
    slot->setObjectName(QStringLiteral("section_") + key);
    auto* column = new QVBoxLayout(slot);
    // The gap lies inside the slot, so hiding the slot removes the gap too.
    column->setContentsMargins(0, 0, 0, kGap);
    column->setSpacing(0);
    column->addWidget(section(key));
    m_slots.insert(key, slot);
    return slot;
}

void SheetViewBody::place(const QStringList& order, const QSet<QString>& hidden)
{
    // Repeated keys keep their first place, since a slot can stand only once in the column: a, b,
    // a becomes a, b.
    QStringList placed;
    for (const QString& key : order) {
        if (!placed.contains(key))
            placed.append(key);
    }
    const bool moved = placed != m_placed;
    if (moved) {
        // On the first call m_placed is still empty, so the limit from holdAfter() stands: a limit
        // of 2 with five sections makes two and leaves three waiting.
        finishPieces();
        // Sections still waiting would come in the new order among the moved ones: all now.
        if (!m_placed.isEmpty())
            m_made = std::numeric_limits<qsizetype>::max();
        // The slots are moved, never made again: the cards keep their state.
        while (m_column->count() > 0)
            delete m_column->takeAt(0);
        // Deleting a layout item does not delete its widget, so slotFor() finds the existing slots
        // again and makes only those not seen before.
        for (qsizetype i = 0; i < placed.size() && i < m_made; ++i)
            m_column->addWidget(slotFor(placed[i]));
        // A slot dropped from the order has left the layout but is still a child of the body, so
        // it must be hidden. It stays in m_slots in case its key returns.
        for (auto it = m_slots.cbegin(); it != m_slots.cend(); ++it) {
            if (!placed.contains(it.key()))
                it.value()->hide();
        }
        m_placed = placed;
    }
    // Also needed after a move with the same hidden set, to show a returning slot that was hidden
    // when it left the order.
    if (moved || hidden != m_hidden) {
        for (auto it = m_slots.cbegin(); it != m_slots.cend(); ++it) {
            if (m_placed.contains(it.key()))
                it.value()->setVisible(!hidden.contains(it.key()));
        }
        m_hidden = hidden;
    }
    refresh();
}

QWidget* SheetViewBody::makeNext()
{
    if (complete())
        return nullptr;
    // m_made is both the index of the next waiting section and the count of those made: at 2 of 5
    // this takes m_placed[2] and leaves the count at 3.
    const QString& key = m_placed[m_made++];
    m_makingInPieces = true;
    QWidget* slot = slotFor(key);
    m_makingInPieces = false;
    // Styled and laid out in the turns that follow, as the page steps on.
    slot->hide();
    m_column->addWidget(slot);
    if (const auto refresher = m_refreshers.value(key))
        refresher();
    return slot;
}

QList<QWidget*> SheetViewBody::makeMorePieces()
{
    if (!m_inPieces)
        return {};
    QList<QWidget*> made = m_inPieces->makeRows(SavesSkillsRow::kRowsAPiece);
    // Dropped with the last piece, so the next call returns an empty list.
    if (m_inPieces->complete())
        m_inPieces = nullptr;
    return made;
}

void SheetViewBody::finishPieces()
{
    // Ends because a finished section yields an empty list: 24 lines in pieces of 8 take three
    // calls, and the fourth stops the loop.
    while (!makeMorePieces().isEmpty()) {
    }
}

void SheetViewBody::showMade()
{
    // m_made may be far above the number of sections, its default being the largest qsizetype, so
    // both bounds are needed.
    for (qsizetype i = 0; i < m_placed.size() && i < m_made; ++i) {
        const QString& key = m_placed[i];
        m_slots.value(key)->setVisible(!m_hidden.contains(key));
    }
}

void SheetViewBody::refresh()
{
    // Hidden sections are refreshed too, so they are current when shown again. Sections still
    // waiting have no refresher yet.
    for (const QString& key : m_placed) {
        if (const auto refresher = m_refreshers.value(key))
            refresher();
    }
}

QWidget* SheetViewBody::sectionSlot(const QString& key) const
{
    if (!m_placed.contains(key) || m_hidden.contains(key))
        return nullptr;
    // Null as well for a section still waiting to be made.
    return m_slots.value(key);
}

QStringList SheetViewBody::shownKeys() const
{
    // Sections still waiting are listed too, since only the order and the hidden set are
    // consulted.
    QStringList keys;
    for (const QString& key : m_placed) {
        if (!m_hidden.contains(key))
            keys.append(key);
    }
    return keys;
}

} // namespace rurevuru

#include "moc_sheet_view_body.cpp"
