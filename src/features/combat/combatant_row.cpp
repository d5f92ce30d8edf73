/*
 * Shows one combatant as a painted card with labels on top. The constructor builds the labels and
 * layouts once, and apply() then only changes their contents, so a row can be reused for another
 * combatant. The border and the initiative's tile are drawn by paintEvent() from m_current and the
 * label's geometry, not by child widgets.
 */
#include "features/combat/combatant_row.h"

#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_badge.h"
#include "widgets/cached_box_layout.h"

#include <QPainter>
#include <QPainterPath>

namespace rurevuru {
namespace {

constexpr int kInitiativeWidth = 68;
constexpr int kRadius = 10;

} // namespace

CombatantRow::CombatantRow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("combatantRow"));
    m_initiative = new TextLabel;
    m_initiative->setObjectName(QStringLiteral("combatantInitiative"));
    applyRole(m_initiative, TypeRole::Title);
    // Digits of equal width keep the numbers from shifting as they change.
    m_initiative->setTabularFigures(true);
    m_initiative->setAlignment(Qt::AlignCenter);
    m_initiative->setFixedWidth(kInitiativeWidth);

    m_name = new TextLabel;
    m_name->setObjectName(QStringLiteral("combatantName"));
    applyRole(m_name, TypeRole::Strong);
    m_name->setWordWrap(true);
    m_name->setMaxLines(2);
    m_name->setToolTipWhenCut(true);
    m_turn = new AppBadge(QStringLiteral("Turn"), AppBadgeVariant::primary);
    m_turn->setObjectName(QStringLiteral("combatantTurn"));
    // Matches the initial m_current of false; apply() touches the badge only when that flag
    // changes, so the two have to start out in step.
    m_turn->setVisible(false);
    m_stats = mutedText(QString(), TypeRole::Body, QStringLiteral("combatantStats"));
    m_stats->setTabularFigures(true);

    auto* nameLine = new CachedBoxLayout(QBoxLayout::LeftToRight);
    nameLine->setSpacing(space::md);
    nameLine->addWidget(m_name, 0);
    nameLine->addWidget(m_turn, 0, Qt::AlignTop);
    // Takes up the spare width, so the badge stands right beside the name and not at the far edge.
    nameLine->addStretch(1);
    auto* column = new CachedBoxLayout(QBoxLayout::TopToBottom);
    column->setSpacing(space::xs);
    column->addLayout(nameLine);
    column->addWidget(m_stats);

    auto* row = new CachedBoxLayout(QBoxLayout::LeftToRight, this);
    row->setContentsMargins(space::lg, space::lg, space::lg, space::lg);
    row->setSpacing(space::lg);
    row->addWidget(m_initiative, 0, Qt::AlignVCenter);
    row->addLayout(column, 1);
}

void CombatantRow::apply(const Combatant& combatant, bool current, const Encounter&)
{
    m_initiative->setText(QString::number(combatant.initiative));
    m_name->setText(combatant.name);
    m_stats->setText(QStringLiteral("AC %1 · HP %2 / %3")
                         .arg(QString::number(combatant.ac), QString::number(combatant.hp),
                              QString::number(combatant.maxHp)));
    // The border's colour and width depend on this flag and are painted by hand, so a change needs
    // update(); the new texts above are the labels' own concern.
    if (current != m_current) {
        m_current = current;
        m_turn->setVisible(current);
        update();
    }
}

void CombatantRow::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A stroke is centred on its path. Moved in by half a pixel, a 1.0 wide border fills whole
    // pixels: in a row 400 wide the path runs from 0.5 to 399.5 and the stroke from 0 to 400.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(m_current ? tokens.primary : tokens.border, m_current ? 1.5 : 1.0));
    painter.setBrush(tokens.card);
    painter.drawRoundedRect(box, kRadius, kRadius);
    // The initiative sits on its own tile.
    const QRect tile = m_initiative->geometry().adjusted(0, -space::xs, 0, space::xs);
    // A widget paints before its children, so the tile lies under the initiative's text. It has no
    // outline and reaches space::xs above and below the label.
    painter.setPen(Qt::NoPen);
    painter.setBrush(tokens.secondary);
    painter.drawRoundedRect(QRectF(tile), 8, 8);
}

} // namespace rurevuru

#include "moc_combatant_row.cpp"
