/*
 * Builds the page's title, description and action buttons once, then changes only their texts,
 * visibility and placement. The owner feeds it through apply(), which picks the buttons that fit
 * the encounter on screen; clicks go straight out as signals, so nothing here changes an
 * encounter. Separately, each resize decides whether the actions stand beside the texts or under
 * them, with `m_row` remembering the current choice.
 */
#include "features/combat/combat_header.h"

#include "theme/app_theme.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"
#include "widgets/pin_toggle_button.h"
#include "widgets/wrap_layout.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QResizeEvent>

namespace rurevuru {

CombatHeader::CombatHeader(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("combatHeader"));
    // Made without a parent: adding it to `m_box` below makes it a child of the header.
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xs);
    auto* title = new TextLabel(QStringLiteral("Combat"), TextRole::HeadlineLarge);
    title->setObjectName(QStringLiteral("combatTitle"));
    m_description = mutedText(QString(), TypeRole::Body, QStringLiteral("combatDescription"));
    column->addWidget(title);
    column->addWidget(m_description);

    m_actions = new QWidget;
    m_actions->setObjectName(QStringLiteral("combatActions"));
    m_actionsLayout = new WrapLayout(m_actions, space::md, space::md);
    m_actionsLayout->setContentsMargins(0, 0, 0, 0);
    m_actionsLayout->setLineAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const auto small = [](const QString& text, const char* name, ButtonVariant variant, IconId icon = {}) {
        QPushButton* button = appButton(text, {.variant = variant, .size = ButtonSize::Small, .icon = icon});
        button->setObjectName(QLatin1String(name));
        return button;
    };
    // Kept in a local because apply() never touches it: this button is offered whatever is on
    // screen.
    QPushButton* campaign =
        small(QStringLiteral("Campaign"), "combatCampaign", ButtonVariant::Outlined, IconId("folder-open"));
    m_live = small(QStringLiteral("Live combat"), "combatHeaderLive", ButtonVariant::Outlined);
    m_pin = new PinToggleButton(false);
    m_pin->setObjectName(QStringLiteral("combatPin"));
    m_next =
        small(QStringLiteral("Next turn"), "combatNextTurn", ButtonVariant::Filled, IconId("skip-forward"));
    m_end = small(QStringLiteral("End encounter"), "combatEnd", ButtonVariant::Outlined);
    for (QWidget* widget :
         {static_cast<QWidget*>(campaign), static_cast<QWidget*>(m_live), static_cast<QWidget*>(m_pin),
          static_cast<QWidget*>(m_next), static_cast<QWidget*>(m_end)})
        m_actionsLayout->addWidget(widget);
    connect(campaign, &QPushButton::clicked, this, &CombatHeader::campaignClicked);
    connect(m_live, &QPushButton::clicked, this, &CombatHeader::liveClicked);
    connect(m_pin, &PinToggleButton::clicked, this, &CombatHeader::pinClicked);
    connect(m_next, &QPushButton::clicked, this, &CombatHeader::nextTurnClicked);
    connect(m_end, &QPushButton::clicked, this, &CombatHeader::endClicked);

    // The direction, the top alignment and the right-aligned lines above must match `m_row`
    // starting as true, since arrange() does nothing until the row state changes.
    m_box = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_box->setContentsMargins(0, 0, 0, 0);
    m_box->setSpacing(space::xl);
    // The stretch of 1 against 0 gives spare width to the texts, which pushes the actions to the
    // right edge.
    m_box->addWidget(texts, 1, Qt::AlignTop);
    m_box->addWidget(m_actions, 0, Qt::AlignTop);
}

void CombatHeader::apply(const QString& campaignName, const std::optional<Encounter>& shown, bool pinned,
                         bool liveAvailable)
{
    // False both for an ended encounter and for none, so the lines below test `shown` again where
    // the two differ.
    const bool active = shown && shown->isActive;
    // With no encounter on screen the scratchpad text is used, as for an active one; only an ended
    // one gets the saved text.
    const QString tail = shown && !active
                             ? QStringLiteral(". Viewing a saved encounter.")
                             : QStringLiteral(". HP here is a scratchpad-sheets stay unchanged.");
    m_description->setText(QStringLiteral("Initiative tracker and combat log for ") + campaignName + tail);
    m_live->setVisible(shown && !active && liveAvailable);
    m_pin->setVisible(shown.has_value());
    m_pin->setPinned(pinned);
    m_next->setVisible(active);
    m_end->setVisible(active);
}

void CombatHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Uses the event's new width: 720 gives a row, 719 a column.
    arrange(event->size().width());
}

void CombatHeader::arrange(int width)
{
    const bool row = width >= kRowMinWidth;
    // Most resize steps stay on one side of the limit; returning here spares them a new layout.
    if (row == m_row)
        return;
    m_row = row;
    m_box->setDirection(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // In a column the alignment is cleared, so the actions fill the space they are given and their
    // lines start at the left, under the texts.
    m_box->setAlignment(m_actions, row ? Qt::AlignTop : Qt::Alignment());
    m_actionsLayout->setLineAlignment((row ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

} // namespace rurevuru

#include "moc_combat_header.cpp"
