/*
 * Builds the form for a new campaign map and the dialog around it, and turns what was entered into
 * a JSON record. Choosing a picture runs asynchronously: pick() starts it, and its result fills
 * the path that submit() later needs. The upload button and the title field's submit signal go
 * through the same check, so a record is handed over only once both a title and a picture are
 * there.
 */
#include "features/campaigns/hub/maps/add_map_dialog.h"

#include "data/store/futures.h"
#include "theme/spacing.h"
#include "ui/text_field_checks.h"
#include "widgets/app_button.h"
#include "widgets/app_check_item.h"
#include "widgets/app_dialog.h"
#include "widgets/app_dialog_result.h"
#include "widgets/app_file_field.h"
#include "widgets/app_text_field.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

AddMapDialog::AddMapDialog(MapPicking picking, QWidget* parent)
    : QWidget(parent), m_picking(std::move(picking))
{
    setObjectName(QStringLiteral("addMapDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xl);

    AppTextFieldOptions title;
    title.label = QStringLiteral("Title");
    title.hint = QStringLiteral("e.g. Sword Coast, Dungeon Level 2");
    title.autofocus = true;
    m_title = new AppTextField(title);
    m_title->setObjectName(QStringLiteral("addMapTitle"));
    limitFieldText(m_title, kTitleLimit);
    column->addWidget(m_title);

    m_image = new AppFileField(QStringLiteral("Image"), QStringLiteral("JPG, PNG, WebP or GIF. Max 15 MB."),
                               QStringLiteral("Choose File"), QStringLiteral("No file chosen"));
    m_image->setObjectName(QStringLiteral("addMapImage"));
    column->addWidget(m_image);

    m_secret = new AppCheckItem(QStringLiteral("GM only-hide this map from players"), false);
    m_secret->setObjectName(QStringLiteral("addMapSecret"));
    column->addWidget(m_secret);

    // The value announced by the box is written straight back into it, because submit() reads the
    // flag from the box and the body keeps no copy of its own.
    connect(m_secret, &AppCheckItem::changed, m_secret, &AppCheckItem::setValue);
    connect(m_image, &AppFileField::pick, this, &AddMapDialog::pick);
    connect(m_title, &AppTextField::submitted, this, &AddMapDialog::submitRequested);
}

void AddMapDialog::pick()
{
    if (!m_picking.pick)
        return;
    // The picture arrives after this call has returned, when the dialog may already be gone, so
    // the handler reaches the body through a pointer that turns null on deletion.
    QPointer<AddMapDialog> self(this);
    futures::whenSettled(
        m_picking.pick(), this,
        [self](const std::optional<maps::PickedMapImage>& picked) {
            if (!self || !picked)
                return; // a cancelled or failed pick keeps the previous choice
            self->m_imagePath = picked->path;
            self->m_image->setFileName(picked->pickedName);
        },
        [](const std::exception_ptr&) {});
}

std::optional<Json> AddMapDialog::submit() const
{
    const QString title = m_title->text().trimmed();
    // The title is judged after trimming: "  Sword Coast " is saved as "Sword Coast", while a
    // title of spaces alone gives no record. The path stays unset until a pick has succeeded.
    if (title.isEmpty() || !m_imagePath)
        return std::nullopt;
    Json record = Json::object();
    record["uuid"] = json::fromQString(m_picking.newUuid ? m_picking.newUuid() : QString());
    record["title"] = json::fromQString(title);
    // The same text goes under both keys, as CampaignMapCard::saveEdit() also does, so the two
    // must be changed together.
    record["name"] = json::fromQString(title);
    record["imagePath"] = json::fromQString(*m_imagePath);
    record["is_secret"] = m_secret->value();
    record["labels"] = Json::array();
    return record;
}

void showAddMapDialog(QWidget* context, MapPicking picking, std::function<void(std::optional<Json>)> done)
{
    auto* body = new AddMapDialog(std::move(picking));
    auto* cancel = appButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("addMapCancel"));
    auto* upload = appButton(QStringLiteral("Upload map"), {.variant = ButtonVariant::Filled});
    upload->setObjectName(QStringLiteral("addMapSubmit"));
    AppDialog::Options options;
    options.description = QStringLiteral("Upload a map or image, then add place names on it.");
    options.actions = {cancel, upload};
    auto* dialog = new AppDialog(QStringLiteral("Add map"), body, 512, true, options);
    dialog->setObjectName(QStringLiteral("addMapFrame"));

    const AppDialogResult<Json> result(dialog, context, std::move(done));
    QObject::connect(cancel, &QPushButton::clicked, dialog, [result] { result.dismiss(); });
    // When the body gives no record, result is left alone and the dialog stays open for the user
    // to complete. The lambdas hold result by value because they outlive this function.
    auto submit = [body, result] {
        if (std::optional<Json> record = body->submit())
            result.accept(std::move(*record));
    };
    QObject::connect(upload, &QPushButton::clicked, dialog, submit);
    QObject::connect(body, &AddMapDialog::submitRequested, dialog, submit);
    dialog->open(context);
}

} // namespace rurevuru

#include "moc_add_map_dialog.cpp"
