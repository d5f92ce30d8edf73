/*
 * Builds a card with a title, a note and two buttons, and paints its rounded surface under a
 * separate outline widget. The transfer button only shows a message, while the delete button opens
 * a dialog. The dialog's answer travels back through a shared flag that is read once the dialog
 * has finished, and only then can the delete callback run.
 */
#include "features/campaigns/hub/danger_zone.h"

#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"
#include "widgets/app_dialog.h"
#include "widgets/rounded_outline.h"
#include "widgets/snack_bar.h"
#include "widgets/wrap_layout.h"

#include <QBoxLayout>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace rurevuru {

namespace {
// Shared by the outline and the painted surface, so that their corners follow the same curve.
constexpr int kRadius = 14;
}

DangerZone::DangerZone(const QString& campaignName, std::function<void()> onDelete, QWidget* parent)
    : QWidget(parent), m_name(campaignName), m_onDelete(std::move(onDelete))
{
    setObjectName(QStringLiteral("dangerZone"));
    auto* title = new TextLabel(QStringLiteral("Danger zone"), TextRole::TitleLarge);
    title->setTextFont(roleFont(TypeRole::Title));
    auto* text =
        new TextLabel(QStringLiteral("Transfer ownership to another player, or delete the campaign. "
                                     "Deleting removes members and character links; sheets stay intact."),
                      TextRole::BodyMedium);
    text->setTextFont(roleFont(TypeRole::Note));
    text->setColorToken(&AppTokens::mutedForeground);
    text->setWordWrap(true);
    m_transfer = appButton(QStringLiteral("Transfer ownership"));
    m_transfer->setObjectName(QStringLiteral("transferOwnership"));
    m_delete = appButton(QStringLiteral("Delete campaign"));
    m_delete->setObjectName(QStringLiteral("deleteCampaign"));
    auto* buttons = new QWidget;
    auto* wrap = new WrapLayout(buttons, space::md, space::md);
    wrap->addWidget(m_transfer);
    wrap->addWidget(m_delete);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    // No automatic spacing, so the gaps are exactly the ones added by hand below.
    column->setSpacing(0);
    column->addWidget(title);
    column->addSpacing(space::sm);
    column->addWidget(text);
    column->addSpacing(space::lgXl);
    column->addWidget(buttons);
    // Made after the layout has taken in the other widgets, so as the newest child it stacks above
    // them.
    m_outline = new RoundedOutline(kRadius, &AppTokens::border, this);

    connect(m_transfer, &QPushButton::clicked, this, [this] {
        showSnackBar(this, QStringLiteral("Transfer ownership is available on the website."));
    });
    connect(m_delete, &QPushButton::clicked, this, &DangerZone::askDelete);
}

// The name is read when the dialog is built: a later setCampaignName shows in the next dialog, not
// in one already open.
void DangerZone::askDelete()
{
    auto* message =
        new TextLabel(QStringLiteral("Delete “") + m_name +
                          QStringLiteral("”? Members and character links are removed; sheets stay intact."),
                      TextRole::BodyMedium);
    message->setColorToken(&AppTokens::mutedForeground);
    message->setWordWrap(true);
    auto* cancel = appButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("deleteCampaignCancel"));
    auto* confirm = appButton(QStringLiteral("Delete"), {.variant = ButtonVariant::Filled});
    confirm->setObjectName(QStringLiteral("deleteCampaignConfirm"));
    AppDialog::Options options;
    options.actions = {cancel, confirm};
    auto* dialog = new AppDialog(QStringLiteral("Delete campaign?"), message, 440, true, options);
    dialog->setObjectName(QStringLiteral("deleteCampaignDialog"));
    // Both handlers outlive this function, so they share the flag on the heap. It starts false,
    // and Cancel or any other way of closing leaves it so.
    auto confirmed = std::make_shared<bool>(false);
    QPointer<AppDialog> guardDialog(dialog);
    connect(cancel, &QPushButton::clicked, dialog, [guardDialog] {
        if (guardDialog)
            guardDialog->closeDialog();
    });
    // The flag is set before closing, so the finished handler finds it true even if closing emits
    // that signal at once.
    connect(confirm, &QPushButton::clicked, dialog, [guardDialog, confirmed] {
        *confirmed = true;
        if (guardDialog)
            guardDialog->closeDialog();
    });
    QPointer<DangerZone> self(this);
    // This connection has no receiver object to end it when the card is destroyed, hence the
    // guarded pointer. An empty callback is skipped, since calling one would throw.
    connect(dialog, &AppDialog::finished, [self, confirmed](bool) {
        if (self && *confirmed && self->m_onDelete)
            self->m_onDelete();
    });
    dialog->open(this);
}

void DangerZone::paintEvent(QPaintEvent*)
{
    paintRoundedSurface(this, kRadius, tokensFor(this).card);
}

void DangerZone::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The field is declared as a plain QWidget, so the cast holds only while the constructor
    // stores a RoundedOutline there.
    static_cast<RoundedOutline*>(m_outline)->cover();
}

} // namespace rurevuru

#include "moc_danger_zone.cpp"
