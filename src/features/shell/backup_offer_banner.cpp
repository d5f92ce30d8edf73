/*
 * Shows the offer held by the backup offer controller and carries out its two answers. A change of
 * the controller runs refresh(), which shows or hides the strip. Bringing back runs the import
 * flow and, when that dealt with something, has the controller forget the path; dismissing forgets
 * it at once. Both work on a copy of the path.
 */
#include "features/shell/backup_offer_banner.h"

#include "data/formats/json_import_steps.h"
#include "state/backup_offer_controller.h"
#include "state/state_container.h"
#include "theme/text_label.h"
#include "ui/import_flow.h"
#include "ui/write_failure.h"
#include "widgets/app_icon_button.h"
#include "widgets/snack_bar.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>

namespace rurevuru {

BackupOfferBanner::BackupOfferBanner(StateContainer& container, QWidget* parent)
    : ShellStrip(IconId("history"), QStringLiteral("backupOffer"), QStringLiteral("BringBack"), parent),
      m_container(container)
{
    message()->setText(
        QStringLiteral("Changes of this account that had not been sent when it was last signed out here "
                       "were saved in a backup. Bring them back to send them now."));
    actionButton()->setText(QStringLiteral("Bring back"));

    connect(actionButton(), &QPushButton::clicked, this, &BackupOfferBanner::bringBack);
    connect(dismissButton(), &QAbstractButton::clicked, this, &BackupOfferBanner::dismiss);
    container.watch(backupOfferProvider, this, [this] { refresh(); });
    refresh();
}

// Also called from the constructor, so that an offer already there shows without waiting for a
// change.
void BackupOfferBanner::refresh()
{
    BackupOfferController& offers = m_container.read(backupOfferProvider);
    const std::optional<QString>& offered = offers.get();
    setVisible(offered.has_value());
    if (offered)
        setToolTip(QDir::toNativeSeparators(*offered));
    // Told once: the file is no longer where the next read looks.
    if (const QString notice = offers.takeNotice(); !notice.isEmpty())
        showSnackBar(this, notice);
}

// The import reports through a callback, and m_busy with the disabled button keeps a second one
// from starting until then.
void BackupOfferBanner::bringBack()
{
    const std::optional<QString> offered = m_container.read(backupOfferProvider).get();
    if (!offered || m_busy)
        return;
    m_busy = true;
    actionButton()->setEnabled(false);
    // The strip may be gone by the time the import reports, so the callback checks this pointer
    // before touching it.
    QPointer<BackupOfferBanner> self(this);
    const QString path = *offered;
    importWithQuestion(this, m_container, path, [self, path](const ImportReport& result) {
        if (!self)
            return;
        self->m_busy = false;
        self->actionButton()->setEnabled(true);
        if (result.cancelled)
            return; // still offered
        // The offer is forgotten only when the import did not fail and at least one count is above
        // zero. A backup with nothing restored but three entries kept newer is settled too; one
        // with all four at zero stays on offer, and its message is shown all the same.
        if (!result.failed() &&
            (result.restored > 0 || result.keptNewer > 0 || result.stayedDeleted > 0 || result.imported > 0))
            runWrite(self, WriteFailure::snackBar(),
                     [&] { self->m_container.read(backupOfferProvider).forget(path); });
        showSnackBar(self, result.message());
    });
}

void BackupOfferBanner::dismiss()
{
    const std::optional<QString> offered = m_container.read(backupOfferProvider).get();
    if (!offered)
        return;
    // Copied first, since the text below still needs the path after the controller has forgotten
    // it.
    const QString path = *offered;
    QPointer<BackupOfferBanner> self(this);
    // A setting that cannot be written leaves the offer up and says so.
    runWrite(this, WriteFailure::snackBar(), [&] { m_container.read(backupOfferProvider).forget(path); });
    // Read again after the write: the note on where the backup stays appears only if the offer is
    // really gone.
    if (self && !m_container.read(backupOfferProvider).get())
        showSnackBar(this,
                     QStringLiteral("The backup stays in %1; Settings \u2192 Import brings it back later.")
                         .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
}

} // namespace rurevuru

#include "moc_backup_offer_banner.cpp"
