/*
 * Shows or hides the update strip from the app update provider's value and acts on its two
 * buttons. The provider holds the only copy of the update: each handler reads it afresh, and a
 * change to it leads back to the refresh that sets text and visibility.
 */
#include "features/shell/update_banner.h"

#include "data/remote/app_update.h"
#include "state/session_providers.h"
#include "state/state_container.h"
#include "theme/text_label.h"
#include "ui/open_external_url.h"
#include "ui/write_failure.h"
#include "widgets/app_icon_button.h"

#include <QPushButton>

namespace rurevuru {

UpdateBanner::UpdateBanner(StateContainer& container, QWidget* parent)
    : ShellStrip(IconId("circle-arrow-up"), QStringLiteral("update"), QStringLiteral("Get"), parent),
      m_container(container)
{
    connect(actionButton(), &QPushButton::clicked, this, &UpdateBanner::openDownload);
    connect(dismissButton(), &QAbstractButton::clicked, this, &UpdateBanner::dismiss);
    container.watch(appUpdateProvider, this, [this] { refresh(); });
    // Sets the strip up for the value present at construction, without waiting for a change.
    refresh();
}

void UpdateBanner::refresh()
{
    const std::optional<AppUpdateInfo>& update = m_container.read(appUpdateProvider).get();
    setVisible(update.has_value());
    if (!update)
        return;
    message()->setText(QStringLiteral("Update available \u2014 version ") + update->version +
                       QStringLiteral(" (you have ") + AppVersion::current + QStringLiteral(")."));
    // Uses the same test as openDownload, so the label matches the page or file that a click
    // opens; change both together.
    actionButton()->setText(update->hasDownload() ? QStringLiteral("Download") : QStringLiteral("View apps"));
}

void UpdateBanner::openDownload()
{
    // Read again at the click, since the update may have gone since the last refresh; then nothing
    // opens.
    const std::optional<AppUpdateInfo>& update = m_container.read(appUpdateProvider).get();
    if (update)
        openExternalUrl(m_container, update->hasDownload() ? update->downloadUrl : update->appsUrl);
}

void UpdateBanner::dismiss()
{
    // A setting that cannot be written leaves the banner up and says so.
    runWrite(this, WriteFailure::snackBar(), [this] { m_container.read(appUpdateProvider).dismiss(); });
}

} // namespace rurevuru

#include "moc_update_banner.cpp"
