#include "features/combat/encounter_main.h"

#include "features/combat/combat_derived.h"
#include "features/combat/combatant_card.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "widgets/app_button.h"
#include "widgets/row_stack_layout.h"
#include "widgets/section_card.h"
#include "widgets/tab_chain.h"

#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <span>

namespace rurevuru {
namespace {

// The rows' own layout, so that the card's list measures one row per change.
QWidget* rosterBody(QWidget*& rowsHost, TextLabel*& empty)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    column->setSpacing(0);
    empty = mutedText(QStringLiteral("No combatants yet. Add the party roster or a custom foe."),
                      TypeRole::Body, QStringLiteral("rosterEmpty"));
    column->addWidget(empty);
    rowsHost = new QWidget;
    rowsHost->setObjectName(QStringLiteral("rosterRows"));
    column->addWidget(rowsHost);
    return body;
}

} // namespace

EncounterMain::EncounterMain(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("encounterMain"));
    QWidget* body = rosterBody(m_rowsHost, m_empty);
    auto* stack = new RowStackLayout(m_rowsHost);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(space::mdLg);
    // Without a key the rows belong to positions; each card takes its item itself below.
    m_rows = std::make_unique<KeyedRowList<Combatant, CombatantCard>>(
        stack, KeyedRowList<Combatant, CombatantCard>::Recipe{
                   .key = {},
                   .make =
                       [this](const Combatant&, int) {
                           CombatantCard* card = m_spare ? m_spare.release() : new CombatantCard;
                           card->setContainer(m_container);
                           // Out of sight until the turn after it was made and styled.
                           card->hide();
                           m_waiting << card;
                           return card;
                       },
                   .update = {},
                   .leave = {},
                   .same = [](const Combatant&, const Combatant&) { return true; }});
    m_addParty =
        appButton(QStringLiteral("Add party roster"), {.size = ButtonSize::Small, .icon = IconId("users")});
    m_addParty->setObjectName(QStringLiteral("addPartyRoster"));
    connect(m_addParty, &QPushButton::clicked, this, &EncounterMain::addPartyRequested);
    m_card = new SectionCard(QString(), QString(), body, m_addParty);
    m_card->setObjectName(QStringLiteral("rosterCard"));
    // The roster grows a card at a time: only what each new card uncovers paints, not every
    // card in view above it again (the rounded bottom edge repaints itself).
    for (QWidget* growing : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_card), body, m_rowsHost})
        growing->setAttribute(Qt::WA_StaticContents);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_card);
    column->addStretch(1);
}

EncounterMain::~EncounterMain() = default;

void EncounterMain::setContainer(StateContainer* container)
{
    m_container = container;
    for (CombatantCard* card : m_rows->rows())
        card->setContainer(container);
}

void EncounterMain::apply(const Encounter& encounter, const std::vector<Combatant>& roster)
{
    const auto count = std::int64_t(roster.size());
    m_card->titleLabel()->setText(encounter.isActive ? encounter.name : QStringLiteral("Final roster"));
    QStringList description{QStringLiteral("Round ") + QString::number(encounter.round),
                            combatantCountText(count)};
    if (!encounter.isActive)
        description << QStringLiteral("ended ") + endedFmt(encounter.updatedAt);
    m_card->setDescription(description.join(QStringLiteral(" · ")));
    m_addParty->setVisible(encounter.isActive);
    m_empty->setVisible(roster.empty());
    m_encounter = encounter;
    m_roster = roster;
    // New cards come in the turns after this one: the page paints first.
    showRows(false);
}

bool EncounterMain::making() const
{
    return !m_waiting.isEmpty() || m_rows->size() < int(m_roster.size());
}

QWidget* EncounterMain::lastTabStop() const
{
    const QList<CombatantCard*> rows = m_rows->rows();
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        if (QWidget* last = m_lastStops.value(rows[i]))
            return last;
    }
    return m_addParty;
}

void EncounterMain::showRows(bool makeOne)
{
    const int made = m_rows->size();
    const int wanted = int(m_roster.size());
    const int upTo = makeOne && wanted > made ? made + 1 : std::min(made, wanted);
    m_rows->apply(std::span<const Combatant>(m_roster).first(std::size_t(upTo)));
    // One the roster dropped before it showed goes with the list.
    const QList<CombatantCard*> rows = m_rows->rows();
    m_waiting.removeIf([&rows](CombatantCard* card) { return !rows.contains(card); });
    m_lastStops.removeIf([&rows](const auto& entry) { return !rows.contains(entry.key()); });
    // The turn is a position: whoever stands at it now is marked.
    for (int i = 0; i < m_rows->size(); ++i)
        m_rows->row(i)->apply(m_roster[std::size_t(i)], m_encounter.isActive && i == m_encounter.turnIndex,
                              m_encounter);
    // Its controls are styled as it joins, the rest of it in the next turn (a card styled
    // whole took the better part of a frame).
    for (CombatantCard* card : std::as_const(m_waiting))
        card->controls()->ensurePolished();
    if (making())
        scheduleStep();
}

bool EncounterMain::bottomInView() const
{
    if (!m_rowsHost->isVisible())
        return true;
    const QWidget* window = m_rowsHost->window();
    return m_rowsHost->mapTo(window, QPoint(0, m_rowsHost->height())).y() <= window->height();
}

void EncounterMain::step()
{
    m_stepQueued = false;
    const bool more = m_rows->size() < int(m_roster.size());
    // A card shown grows the roster card, which then paints again whatever of it is in view:
    // cards that would stand below the view show together, once the last of them has joined.
    const bool showWaiting = !m_waiting.isEmpty() && (!more || bottomInView());
    if (!showWaiting && more && !m_spare) {
        // A card's widgets are made in a turn of their own, out of sight in the roster they
        // join: each widget asks to be polished as it is made, which comes in the next turn,
        // once, in the roster's style. Made without a parent, they were polished in the
        // application's style first and styled all over again as the card joined.
        m_spare.reset(new CombatantCard(m_rowsHost));
        m_spare->hide();
        m_spareStyled = false;
        scheduleStep();
        return;
    }
    if (!showWaiting && more && m_spare && !m_spareStyled) {
        // Polished in a turn of its own: the requests its widgets posted as they were made
        // come in the same turn as the next step, and with the combatant's data put in as
        // well that turn took most of a frame.
        m_spare->ensurePolished();
        m_spareStyled = true;
        scheduleStep();
        return;
    }
    if (!showWaiting) {
        showRows(true);
        return;
    }
    for (CombatantCard* card : std::as_const(m_waiting)) {
        if (!card->testAttribute(Qt::WA_WState_Polished)) {
            card->ensurePolished();
            scheduleStep();
            return;
        }
    }
    const QList<CombatantCard*> rows = m_rows->rows();
    for (CombatantCard* card : std::as_const(m_waiting)) {
        const int at = int(rows.indexOf(card));
        if (at < 0)
            continue;
        // Made after the window joined, its controls would come last in Tab's order: they
        // follow the card above instead.
        QWidget* before = m_addParty;
        for (int i = at - 1; i >= 0 && before == m_addParty; --i) {
            if (QWidget* last = m_lastStops.value(rows[i]))
                before = last;
        }
        m_lastStops.insert(card, chainTabStops(before, card));
        card->show();
    }
    // Cards show in a turn of their own; the next one joins in a later one.
    m_waiting.clear();
    showRows(false);
}

void EncounterMain::scheduleStep()
{
    if (m_stepQueued)
        return;
    m_stepQueued = true;
    QTimer::singleShot(0, this, &EncounterMain::step);
}

} // namespace rurevuru

#include "moc_encounter_main.cpp"
