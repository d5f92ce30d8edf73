/*
 * Builds the column in steps and then fills it from the page's data. The constructor makes the log
 * card, makeNextPart adds the rest over later calls, and apply hands the data to the parts and
 * picks which ones show. Presses in the encounter links and on the live button leave as this
 * widget's own signals.
 */
#include "features/combat/combat_sidebar.h"

#include "features/combat/add_combatant_card.h"
#include "features/combat/combat_log_card.h"
#include "features/combat/encounter_links.h"
#include "theme/spacing.h"
#include "widgets/app_button.h"
#include "widgets/section_card.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

CombatSidebar::CombatSidebar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("combatSidebar"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(space::xl);
    m_log = new CombatLogCard(this);
    m_column->addWidget(m_log);
    m_column->addStretch(1);
}

// Keeps no step counter: the first part found missing is the one made, so the order of the checks
// is the order of making. The call that makes the last card already returns false, and a further
// call changes nothing.
bool CombatSidebar::makeNextPart()
{
    if (!m_log->noteField()) {
        m_log->makeControls();
        return true;
    }
    if (!m_add) {
        m_add = new AddCombatantCard(this);
        // The log is at 0 and the stretch last, so index 1, and 2 for the next card, keep the
        // cards above the stretch.
        m_column->insertWidget(1, m_add);
        return true;
    }
    if (m_others)
        return false;
    auto* othersBody = new QWidget;
    auto* othersColumn = new QVBoxLayout(othersBody);
    othersColumn->setContentsMargins(space::xl - space::sm, space::md, space::xl, space::xl);
    othersColumn->setSpacing(space::lg);
    m_links = new EncounterLinks;
    m_links->setObjectName(QStringLiteral("otherEncounterLinks"));
    m_live = appButton(QStringLiteral("Live combat"), {.size = ButtonSize::Small});
    m_live->setObjectName(QStringLiteral("combatSidebarLive"));
    othersColumn->addWidget(m_links);
    othersColumn->addWidget(m_live, 0, Qt::AlignLeft);
    m_others = new SectionCard(QStringLiteral("Other encounters"),
                               QStringLiteral("Saved fights for this campaign."), othersBody);
    m_others->setObjectName(QStringLiteral("otherEncountersCard"));
    connect(m_links, &EncounterLinks::opened, this, &CombatSidebar::opened);
    connect(m_links, &EncounterLinks::pinToggled, this, &CombatSidebar::pinToggled);
    connect(m_live, &QPushButton::clicked, this, &CombatSidebar::liveClicked);
    m_column->insertWidget(2, m_others);
    return false;
}

void CombatSidebar::apply(const Encounter& shown, const std::vector<Encounter>& others,
                          const std::vector<CombatLog>& lines, bool linesChanged,
                          const std::map<QString, std::int64_t>& counts, const std::vector<EntityPin>& pins)
{
    m_log->apply(shown, lines, linesChanged);
    m_add->setVisible(shown.isActive);
    // The live button sits inside this card, so with no other encounters it is hidden too,
    // whatever its own visibility below.
    m_others->setVisible(!others.empty());
    m_links->apply(others, counts, pins);
    m_live->setVisible(!shown.isActive);
}

} // namespace rurevuru

#include "moc_combat_sidebar.cpp"
