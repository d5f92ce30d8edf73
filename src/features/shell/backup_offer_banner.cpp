#include "features/shell/backup_offer_banner.h"

#include "data/json_import_steps.h"
#include "features/shell/shell_strip.h"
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
    : QWidget(parent), m_container(container), m_message(new TextLabel), m_bringBack(new QPushButton),
      m_dismiss(new AppIconButton(IconId(IconName::close), QStringLiteral("Dismiss"), 32))
{
    setObjectName(QStringLiteral("backupOfferBanner"));
    m_message->setObjectName(QStringLiteral("backupOfferMessage"));
    m_message->setText(
        QStringLiteral("Changes that were not sent when your last session ended were saved in a "
                       "backup. Bring them back to send them now."));
    m_bringBack->setObjectName(QStringLiteral("backupOfferBringBack"));
    m_bringBack->setText(QStringLiteral("Bring back"));
    m_dismiss->setObjectName(QStringLiteral("backupOfferDismiss"));
    shell_strip::build(this, IconId("history"), m_message, m_bringBack, m_dismiss);

    connect(m_bringBack, &QPushButton::clicked, this, &BackupOfferBanner::bringBack);
    connect(m_dismiss, &QAbstractButton::clicked, this, &BackupOfferBanner::dismiss);
    container.watch(backupOfferProvider, this, [this] { refresh(); });
    refresh();
}

void BackupOfferBanner::refresh()
{
    const std::optional<QString>& offered = m_container.read(backupOfferProvider).get();
    setVisible(offered.has_value());
    if (offered)
        setToolTip(QDir::toNativeSeparators(*offered));
}

void BackupOfferBanner::bringBack()
{
    const std::optional<QString> offered = m_container.read(backupOfferProvider).get();
    if (!offered || m_busy)
        return;
    m_busy = true;
    m_bringBack->setEnabled(false);
    QPointer<BackupOfferBanner> self(this);
    const QString path = *offered;
    importWithQuestion(this, m_container, path, [self, path](const ImportReport& result) {
        if (!self)
            return;
        self->m_busy = false;
        self->m_bringBack->setEnabled(true);
        if (result.cancelled)
            return; // still offered
        if (!result.failed() && (result.restored > 0 || result.keptNewer > 0 || result.imported > 0))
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
    const QString path = *offered;
    QPointer<BackupOfferBanner> self(this);
    // A setting that cannot be written leaves the offer up and says so.
    runWrite(this, WriteFailure::snackBar(), [&] { m_container.read(backupOfferProvider).forget(path); });
    if (self && !m_container.read(backupOfferProvider).get())
        showSnackBar(this,
                     QStringLiteral("The backup stays in %1; Settings \u2192 Import brings it back later.")
                         .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
}

void BackupOfferBanner::paintEvent(QPaintEvent*)
{
    shell_strip::paint(this);
}

} // namespace rurevuru

#include "moc_backup_offer_banner.cpp"
