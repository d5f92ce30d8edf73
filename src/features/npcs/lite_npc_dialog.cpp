/*
 * Builds the form for a new lite NPC, checks it and hands the result on as a draft. Type, role and
 * campaign can start from the given JSON, while the name starts empty. The form itself stores
 * nothing and closes nothing: it emits submitted or cancelled, and open connects these to the
 * dialog around it and to the caller's callback.
 */
#include "features/npcs/lite_npc_dialog.h"

#include "data/documents/lite_npc.h"
#include "theme/spacing.h"
#include "ui/number_field_check.h"
#include "ui/text_field_checks.h"
#include "widgets/app_button.h"
#include "widgets/app_dialog.h"
#include "widgets/app_dialog_result.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

// Makes a field without a parent, limited to the given number of characters; the layout it is
// added to gives it one.
AppTextField* textField(const QString& label, const QString& hint, int limit, const QString& initial = {})
{
    AppTextFieldOptions options;
    options.label = label;
    options.hint = hint;
    options.initialValue = initial;
    auto* field = new AppTextField(options);
    limitFieldText(field, limit);
    return field;
}

} // namespace

LiteNpcDialog::LiteNpcDialog(const Json& initial, const std::vector<Campaign>& campaigns)
{
    setObjectName(QStringLiteral("liteNpcDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xl);

    AppTextFieldOptions name;
    name.label = QStringLiteral("Name");
    name.hint = QStringLiteral("Gundren Rockseeker");
    name.autofocus = true;
    m_name = new AppTextField(name);
    m_name->setObjectName(QStringLiteral("liteNpcName"));
    limitFieldText(m_name, kNameLimit);
    column->addWidget(m_name);

    m_type = textField(QStringLiteral("Type"), QStringLiteral("Ally, Merchant, Villain…"), kTextLimit,
                       liteNpc::text(initial, "npc_type"));
    m_type->setObjectName(QStringLiteral("liteNpcType"));
    m_role = textField(QStringLiteral("Role / class"), QStringLiteral("Innkeeper"), kTextLimit,
                       liteNpc::text(initial, "class_name"));
    m_role->setObjectName(QStringLiteral("liteNpcRole"));
    auto* pair = new QHBoxLayout;
    pair->setContentsMargins(0, 0, 0, 0);
    pair->setSpacing(space::xl);
    pair->addWidget(m_type, 1);
    pair->addWidget(m_role, 1);
    column->addLayout(pair);

    // The empty key stands for no campaign, here and in choose, so a campaign needs a key that is
    // not empty.
    QList<AppSelectOption> options = {{QString(), QStringLiteral("None")}};
    for (const Campaign& campaign : campaigns)
        options.append({campaign.uuid, campaign.name});
    const QString chosen = liteNpc::campaignKey(initial, liteNpc::CampaignMatch::asStored);
    // A stored key of nothing but spaces counts as no campaign. Another key is kept as it is, even
    // when it matches none of the campaigns offered, and goes into the draft unless the user
    // chooses anew.
    if (!chosen.trimmed().isEmpty())
        m_campaignUuid = chosen;
    AppSelect::Options settings;
    settings.label = QStringLiteral("Campaign (optional)");
    settings.placeholder = QStringLiteral("None");
    settings.value = m_campaignUuid.value_or(QString());
    m_campaign = new AppSelect(options, settings);
    m_campaign->setObjectName(QStringLiteral("liteNpcCampaign"));
    connect(m_campaign, &AppSelect::changed, this, &LiteNpcDialog::choose);
    column->addWidget(m_campaign);

    // The two buttons are made and connected here but not put in the column: open passes them to
    // the dialog as its actions.
    m_cancel = appButton(QStringLiteral("Cancel"));
    m_cancel->setObjectName(QStringLiteral("liteNpcCancel"));
    m_create = appButton(QStringLiteral("Create lite NPC"), {.variant = ButtonVariant::Filled});
    m_create->setObjectName(QStringLiteral("liteNpcCreate"));

    connect(m_name, &AppTextField::textChanged, this, [this] {
        // Typing repeats the check only while the missing-name problem is on show. The message can
        // so go away as soon as a name is typed, and it does not appear before the first try to
        // submit.
        if (fieldError(m_name) == nameMissingProblem())
            checkNameGiven(m_name);
    });
    connect(m_name, &AppTextField::submitted, this, &LiteNpcDialog::submit);
    connect(m_create, &QPushButton::clicked, this, &LiteNpcDialog::submit);
    connect(m_cancel, &QPushButton::clicked, this, &LiteNpcDialog::cancelled);
}

// An invalid value and an empty string both mean "None" and become an empty optional. The key is
// then set on the select, so that the field and m_campaignUuid agree.
void LiteNpcDialog::choose(const QVariant& value)
{
    const QString uuid = value.isValid() ? value.toString() : QString();
    m_campaignUuid = uuid.isEmpty() ? std::nullopt : std::optional(uuid);
    m_campaign->setValue(uuid);
}

// Reached from the button and from the name field's submitted signal. Without a name nothing is
// emitted and the form stays open.
void LiteNpcDialog::submit()
{
    if (!checkNameGiven(m_name))
        return;
    // Spaces around the texts are dropped. Type and role may be empty, just the name is required.
    const QString name = m_name->text().trimmed();
    emit submitted({name, m_type->text().trimmed(), m_role->text().trimmed(), m_campaignUuid});
}

AppDialog* LiteNpcDialog::open(QWidget* context, const Json& initial, const std::vector<Campaign>& campaigns,
                               std::function<void(std::optional<LiteNpcDraft>)> onResult)
{
    auto* body = new LiteNpcDialog(initial, campaigns);
    AppDialog::Options options;
    options.description =
        QStringLiteral("Quick card with name and combat basics. Use a full sheet for detailed NPCs.");
    // The buttons belong to the body's members but are shown by the dialog, so they have to be in
    // the options before the dialog is made.
    options.actions = {body->m_cancel, body->m_create};
    auto* dialog = new AppDialog(QStringLiteral("New lite NPC"), body, kWidth, true, options);
    dialog->setObjectName(QStringLiteral("liteNpcAppDialog"));

    // The lambdas hold copies of this object, which is why the callback can still be reached after
    // open has returned. With the dialog as their context, the connections end when it is
    // destroyed.
    const AppDialogResult<LiteNpcDraft> result(dialog, context, std::move(onResult));
    connect(body, &LiteNpcDialog::submitted, dialog,
            [result](const LiteNpcDraft& draft) { result.accept(draft); });
    connect(body, &LiteNpcDialog::cancelled, dialog, [result] { result.dismiss(); });
    // Opened last, when both ways out of the form are already connected.
    dialog->open(context);
    return dialog;
}

} // namespace rurevuru

#include "moc_lite_npc_dialog.cpp"
