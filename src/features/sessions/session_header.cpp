/*
 * Builds the session page's header from a text part and a wrapping group of three buttons, held in
 * one box layout whose direction depends on the width. Clicks are passed on as signals, so the
 * page decides where they lead. setContent() changes the text and shows or hides the two campaign
 * buttons, while each resize runs place(), which turns the layout when the width crosses
 * kBesideFrom.
 */
#include "features/sessions/session_header.h"

#include "features/calendar/tone_dot.h"
#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"
#include "widgets/wrap_layout.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QResizeEvent>

namespace rurevuru {

namespace {

QPushButton* headerButton(const QString& text, const char* icon, const char* name)
{
    auto* button = appButton(
        text, {.variant = ButtonVariant::Outlined, .size = ButtonSize::Small, .icon = IconId(icon)});
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

SessionHeader::SessionHeader(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sessionHeader"));
    auto* dot = new ToneDot;
    dot->setToken(&AppTokens::primary);
    m_text = new TextLabel(QString(), TextRole::BodyMedium);
    m_text->setObjectName(QStringLiteral("sessionWhen"));
    applyRole(m_text, TypeRole::Body);
    m_text->setColorToken(&AppTokens::mutedForeground);
    m_text->setWordWrap(true);
    auto* textBox = new QWidget;
    auto* textRow = new QHBoxLayout(textBox);
    textRow->setContentsMargins(0, 0, 0, 0);
    textRow->setSpacing(space::md);
    textRow->addWidget(dot, 0, Qt::AlignVCenter);
    // The stretch gives the text all width the dot leaves, which is the room it wraps in.
    textRow->addWidget(m_text, 1, Qt::AlignVCenter);

    auto* back = headerButton(QStringLiteral("Back to calendar"), "arrow-left", "sessionBack");
    m_campaign = headerButton(QStringLiteral("Campaign"), "map", "sessionCampaign");
    m_combat = headerButton(QStringLiteral("Combat"), "swords", "sessionCombat");
    connect(back, &QPushButton::clicked, this, &SessionHeader::backRequested);
    connect(m_campaign, &QPushButton::clicked, this, &SessionHeader::campaignRequested);
    connect(m_combat, &QPushButton::clicked, this, &SessionHeader::combatRequested);
    auto* buttons = new QWidget;
    auto* wrap = new WrapLayout(buttons, space::md, space::md);
    wrap->setLineAlignment(Qt::AlignRight);
    wrap->addWidget(back);
    wrap->addWidget(m_campaign);
    wrap->addWidget(m_combat);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The buttons may wrap onto more lines when space is short, so their height depends on their
    // width.
    policy.setHeightForWidth(true);
    buttons->setSizePolicy(policy);

    // Starts stacked, and buttonsBeside() answers false until a resize to a sufficient width turns
    // the row.
    m_row = new QBoxLayout(QBoxLayout::TopToBottom, this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(space::lg);
    m_row->addWidget(textBox, 1);
    m_row->addWidget(buttons, 0, Qt::AlignTop);
}

void SessionHeader::setContent(const QString& when, const QString& campaignName, bool hasCampaign)
{
    // A blank name counts as no name: the date then stands alone, without the separator, though
    // the campaign buttons still show.
    const bool named = hasCampaign && !campaignName.trimmed().isEmpty();
    m_text->setText(named ? campaignName + QStringLiteral(" · ") + when : when);
    m_campaign->setVisible(hasCampaign);
    m_combat->setVisible(hasCampaign);
}

bool SessionHeader::buttonsBeside() const
{
    return m_row->direction() == QBoxLayout::LeftToRight;
}

void SessionHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place(event->size().width());
}

void SessionHeader::place(int width)
{
    // The limit itself belongs to the wide form: 719 stacks the parts, 720 puts them side by side.
    const auto direction = width >= kBesideFrom ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Turning a layout makes it arrange itself again, so resizes that stay on one side of the
    // limit leave it alone.
    if (m_row->direction() != direction)
        m_row->setDirection(direction);
}

} // namespace rurevuru

#include "moc_session_header.cpp"
