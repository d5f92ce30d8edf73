#include "features/shell/backup_offer_banner.h"

#include "data/json_import_steps.h"
#include "state/backup_offer_controller.h"
#include "state/backup_offer_controller.h"
#include "state/state_container.h"
#include "theme/button_style.h"
#include "theme/icon_view.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "ui/import_flow.h"
#include "ui/write_failure.h"
#include "widgets/app_icon_button.h"
#include "widgets/snack_bar.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace rurevuru {

BackupOfferBanner::BackupOfferBanner(StateContainer& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_message(new TextLabel), m_bringBack(new QPushButton),
      m_dismiss(new AppIconButton(IconId(IconName::close), QStringLiteral("Dismiss"), 32))
{
    setObjectName(QStringLiteral("backupOfferBanner"));
    m_message->setObjectName(QStringLiteral("backupOfferMessage"));
    m_message->setTextFont(roleFont(TypeRole::Detail));
    m_message->setLineHeight(1.35);
    m_message->setWordWrap(true);
    m_message->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_message->setText(QStringLiteral("Changes that were not sent when your last session ended were saved in a "
                                      "backup. Bring them back to send them now."));
    m_bringBack->setObjectName(QStringLiteral("backupOfferBringBack"));
    m_bringBack->setText(QStringLiteral("Bring back"));
    setButtonVariant(m_bringBack, ButtonVariant::Text);
    setButtonSize(m_bringBack, ButtonSize::Small);
    m_dismiss->setObjectName(QStringLiteral("backupOfferDismiss"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(space::lg, space::md, space::md, 9); // the last pixel holds the bottom border
    row->setSpacing(space::md);
    row->addWidget(new IconView(IconId("history"), 16, &AppTokens::primary), 0, Qt::AlignVCenter);
    row->addWidget(m_message, 1, Qt::AlignVCenter);
    row->addWidget(m_bringBack, 0, Qt::AlignVCenter);
    row->addWidget(m_dismiss, 0, Qt::AlignVCenter);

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
        showSnackBar(this, QStringLiteral("The backup stays in %1; Settings \u2192 Import brings it back later.")
                               .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
}

void BackupOfferBanner::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.fillRect(rect(), lerpColor(tokens.card, tokens.primary, 0.14));
    painter.fillRect(QRect(0, height() - 1, width(), 1), tokens.border);
}

} // namespace rurevuru

#include "moc_backup_offer_banner.cpp"
