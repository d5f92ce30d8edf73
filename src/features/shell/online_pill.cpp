#include "features/shell/online_pill.h"

#include "state/session_providers.h"
#include "state/state_container.h"
#include "state/store_providers.h"
#include "theme/app_theme.h"
#include "theme/box_shadow_painter.h"
#include "theme/extra_colors.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"

#include <QPainter>

namespace rurevuru {

namespace {

constexpr int kDot = 7;
constexpr int kGap = 6;
constexpr int kSidePadding = 10;

QFont labelFont()
{
    return roleFont(TypeRole::CaptionBold);
}

QString changes(int pending)
{
    return QString::number(pending) + (pending == 1 ? QStringLiteral(" change") : QStringLiteral(" changes"));
}

} // namespace

OnlinePill::OnlinePill(StateContainer& container, QWidget* parent) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("onlinePill"));
    container.watch(connectivityProvider, this, [this] { refresh(); });
    container.watch(pendingSyncCountProvider, this, [this] { refresh(); });
    refresh();
}

QString OnlinePill::labelFor(bool online, int pending)
{
    QString label = online ? QStringLiteral("Online") : QStringLiteral("Offline");
    if (pending > 0)
        label += QStringLiteral(" \u00B7 ") + QString::number(pending);
    return label;
}

QString OnlinePill::tooltipFor(bool online, int pending)
{
    if (online)
        return pending > 0 ? changes(pending) + QStringLiteral(" waiting to sync")
                           : QStringLiteral("Connected to the server");
    return pending > 0 ? QStringLiteral("Offline \u2014 ") + changes(pending) +
                             QStringLiteral(" will sync when you reconnect")
                       : QStringLiteral("No connection to the server");
}

void OnlinePill::refresh()
{
    m_online = m_container.read(connectivityProvider).get();
    // A count that failed keeps the last one it had and says why, rather than reading as none.
    const auto& count = m_container.read(pendingSyncCountProvider).state();
    m_pending = count.latest() ? *count.latest() : 0;
    m_label = labelFor(m_online, m_pending);
    setToolTip(count.hasError()
                   ? tooltipFor(m_online, m_pending) +
                         QStringLiteral("\nWaiting changes could not be counted: ") + count.error()
                   : tooltipFor(m_online, m_pending));
    setAccessibleName(m_label);
    updateGeometry();
    update();
}

QSize OnlinePill::sizeHint() const
{
    const int text = int(std::ceil(QFontMetricsF(labelFont()).horizontalAdvance(m_label)));
    return {kSidePadding + kDot + kGap + text + kSidePadding, kHeight};
}

void OnlinePill::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Offline looks the same in both themes, so that it stands out in either.
    const QColor fill = m_online ? withOpacity(tokens.muted, 0.55) : ExtraColors::offlineFill();
    const QColor border = m_online ? tokens.border : ExtraColors::offlineBorder();
    const QColor text = m_online ? tokens.mutedForeground : ExtraColors::offlineText();
    const QColor dot =
        m_online ? lerpColor(tokens.primary, ExtraColors::onlineGreen(), 0.3) : ExtraColors::offlineRed();
    const QRectF box = QRectF(rect()).adjusted(0, (height() - kHeight) / 2.0, 0, 0);
    const QRectF pill(box.left(), box.top(), box.width(), kHeight);
    paintRoundedBox(painter, pill, kHeight / 2.0, fill, border);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    painter.drawEllipse(QRectF(pill.left() + kSidePadding, pill.center().y() - kDot / 2.0, kDot, kDot));
    painter.setPen(text);
    painter.setFont(labelFont());
    const QRectF label(pill.left() + kSidePadding + kDot + kGap, pill.top(),
                       pill.width() - 2 * kSidePadding - kDot - kGap, kHeight);
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, m_label);
}

} // namespace rurevuru

#include "moc_online_pill.cpp"
