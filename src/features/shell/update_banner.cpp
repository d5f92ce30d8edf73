#include "features/shell/update_banner.h"

#include "data/app_update.h"
#include "state/session_providers.h"
#include "state/state_container.h"
#include "theme/button_style.h"
#include "theme/icon_view.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/open_external_url.h"
#include "ui/write_failure.h"
#include "widgets/app_icon_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace rurevuru {

UpdateBanner::UpdateBanner(StateContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_message(new TextLabel), m_get(new QPushButton),
      m_dismiss(new AppIconButton(IconId(IconName::close), QStringLiteral("Dismiss"), 32))
{
    setObjectName(QStringLiteral("updateBanner"));
    m_message->setObjectName(QStringLiteral("updateMessage"));
    m_message->setTextFont(roleFont(TypeRole::Detail));
    m_message->setLineHeight(1.35);
    m_message->setWordWrap(true);
    m_message->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_get->setObjectName(QStringLiteral("updateGet"));
    setButtonVariant(m_get, ButtonVariant::Text);
    setButtonSize(m_get, ButtonSize::Small);
    m_dismiss->setObjectName(QStringLiteral("updateDismiss"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(space::lg, space::md, space::md, 9); // the last pixel holds the bottom border
    row->setSpacing(space::md);
    row->addWidget(new IconView(IconId("circle-arrow-up"), 16, &AppTokens::primary), 0, Qt::AlignVCenter);
    row->addWidget(m_message, 1, Qt::AlignVCenter);
    row->addWidget(m_get, 0, Qt::AlignVCenter);
    row->addWidget(m_dismiss, 0, Qt::AlignVCenter);

    connect(m_get, &QPushButton::clicked, this, &UpdateBanner::openDownload);
    connect(m_dismiss, &QAbstractButton::clicked, this, &UpdateBanner::dismiss);
    container.watch(appUpdateProvider, this, [this] { refresh(); });
    refresh();
}

void UpdateBanner::refresh()
{
    const std::optional<AppUpdateInfo>& update = m_container.read(appUpdateProvider).get();
    setVisible(update.has_value());
    if (!update)
        return;
    m_message->setText(QStringLiteral("Update available \u2014 version ") + update->version +
                       QStringLiteral(" (you have ") + AppVersion::current + QStringLiteral(")."));
    m_get->setText(update->hasDownload() ? QStringLiteral("Download") : QStringLiteral("View apps"));
}

void UpdateBanner::openDownload()
{
    const std::optional<AppUpdateInfo>& update = m_container.read(appUpdateProvider).get();
    if (update)
        openExternalUrl(m_container, update->hasDownload() ? update->downloadUrl : update->appsUrl);
}

void UpdateBanner::dismiss()
{
    // A setting that cannot be written leaves the banner up and says so.
    runWrite(this, WriteFailure::snackBar(), [this] { m_container.read(appUpdateProvider).dismiss(); });
}

void UpdateBanner::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.fillRect(rect(), lerpColor(tokens.card, tokens.primary, 0.14));
    painter.fillRect(QRect(0, height() - 1, width(), 1), tokens.border);
}

} // namespace rurevuru

#include "moc_update_banner.cpp"
