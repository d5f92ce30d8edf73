#include "features/shell/update_banner.h"

#include "data/app_update.h"
#include "features/shell/shell_strip.h"
#include "state/session_providers.h"
#include "state/state_container.h"
#include "theme/text_label.h"
#include "ui/open_external_url.h"
#include "ui/write_failure.h"
#include "widgets/app_icon_button.h"

#include <QPushButton>

namespace rurevuru {

UpdateBanner::UpdateBanner(StateContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_message(new TextLabel), m_get(new QPushButton),
      m_dismiss(new AppIconButton(IconId(IconName::close), QStringLiteral("Dismiss"), 32))
{
    setObjectName(QStringLiteral("updateBanner"));
    m_message->setObjectName(QStringLiteral("updateMessage"));
    m_get->setObjectName(QStringLiteral("updateGet"));
    m_dismiss->setObjectName(QStringLiteral("updateDismiss"));
    shell_strip::build(this, IconId("circle-arrow-up"), m_message, m_get, m_dismiss);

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
    shell_strip::paint(this);
}

} // namespace rurevuru

#include "moc_update_banner.cpp"
