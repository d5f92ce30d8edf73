#include "features/campaigns/hub/travel/travel_stop_row.h"

#include "data/travel_route.h"
#include "theme/app_tokens.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_badge.h"
#include "widgets/app_button.h"
#include "widgets/app_icon_button.h"
#include "widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

// Runs a copy: the action may hand the route back, which updates this row and replaces
// the very function that is running.
void run(std::function<void()> action)
{
    if (action)
        action();
}

} // namespace

TravelStopRow::TravelStopRow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("travelStopRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(space::lg, space::mdLg, space::md, space::mdLg);
    row->setSpacing(0);

    m_numberLabel = new TextLabel(QString(), TextRole::BodyMedium);
    m_numberLabel->setObjectName(QStringLiteral("travelStopNumber"));
    m_numberLabel->setTextFont(roleFont(TypeRole::Strong));
    m_numberLabel->setColorToken(&AppTokens::mutedForeground);
    m_numberLabel->setFixedWidth(22);
    row->addWidget(m_numberLabel, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xxs);
    auto* title = new QWidget;
    auto* wrap = new WrapLayout(title, space::md, space::xs);
    wrap->setLineAlignment(Qt::AlignVCenter);
    m_name = new TextLabel(QString(), TextRole::BodyMedium);
    m_name->setObjectName(QStringLiteral("travelStopName"));
    m_name->setTextFont(roleFont(TypeRole::Strong));
    wrap->addWidget(m_name);
    m_badge = new AppBadge(QStringLiteral("Here"), AppBadgeVariant::secondary);
    m_badge->setObjectName(QStringLiteral("travelStopHere"));
    wrap->addWidget(m_badge);
    column->addWidget(title);
    m_note = new TextLabel(QString(), TextRole::BodyMedium);
    m_note->setObjectName(QStringLiteral("travelStopNote"));
    m_note->setTextFont(roleFont(TypeRole::Detail));
    m_note->setColorToken(&AppTokens::mutedForeground);
    m_note->setWordWrap(true);
    column->addWidget(m_note);
    row->addLayout(column, 1);

    auto* buttons = new QWidget;
    auto* actions = new WrapLayout(buttons, space::xxs, space::xs);
    actions->setLineAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_here =
        appButton(QStringLiteral("Here now"), {.variant = ButtonVariant::Text, .size = ButtonSize::Small});
    m_here->setObjectName(QStringLiteral("travelStopHereNow"));
    connect(m_here, &QPushButton::clicked, this, [this] { run(m_actions.onHere); });
    actions->addWidget(m_here);
    m_up = new AppIconButton(IconId("arrow-up"), QStringLiteral("Move up"), 32);
    m_up->setObjectName(QStringLiteral("travelStopUp"));
    connect(m_up, &QAbstractButton::clicked, this, [this] { run(m_actions.onUp); });
    actions->addWidget(m_up);
    m_down = new AppIconButton(IconId("arrow-down"), QStringLiteral("Move down"), 32);
    m_down->setObjectName(QStringLiteral("travelStopDown"));
    connect(m_down, &QAbstractButton::clicked, this, [this] { run(m_actions.onDown); });
    actions->addWidget(m_down);
    m_remove =
        appButton(QStringLiteral("Remove"), {.variant = ButtonVariant::Text, .size = ButtonSize::Small});
    m_remove->setObjectName(QStringLiteral("travelStopRemove"));
    connect(m_remove, &QPushButton::clicked, this, [this] { run(m_actions.onRemove); });
    actions->addWidget(m_remove);
    row->addWidget(buttons, 0, Qt::AlignTop);
}

void TravelStopRow::setStop(int number, const Json& stop, bool isCurrent, Actions actions)
{
    m_number = number;
    m_stop = stop;
    m_actions = std::move(actions);
    m_numberLabel->setText(QString::number(number));
    const QString name = travel::stopName(stop);
    m_name->setText(name.isEmpty() ? QStringLiteral("Stop") : name);
    const QString note = travel::stopNote(stop);
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
    m_here->setVisible(!isCurrent);
    m_badge->setVisible(isCurrent);
    m_up->setEnabled(bool(m_actions.onUp));
    m_down->setEnabled(bool(m_actions.onDown));
    if (isCurrent != m_isCurrent) {
        m_isCurrent = isCurrent;
        update();
    }
}

void TravelStopRow::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_isCurrent) {
        painter.setPen(QPen(lerpColor(tokens.primary, tokens.border, 0.55), 1));
        painter.setBrush(withOpacity(tokens.primary, 0.08));
    } else {
        painter.setPen(QPen(tokens.border, 1));
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawRoundedRect(box, 8, 8);
}

} // namespace rurevuru

#include "moc_travel_stop_row.cpp"
