/*
 * Shows one campaign map as a card and turns the user's actions on it into new JSON records for
 * the owner. setMap() brings in the record, the places and the image access; refresh() then
 * derives what is shown from those and from the card's own editing state. Title, GM-only and
 * picture changes are written to the local record first and then reported through onChanged.
 * Labels come back from a separate dialog, and their names may also extend the places list, which
 * is reported before the record. Picking files, labelling and confirming finish later, so their
 * handlers check that the card still exists.
 */
#include "features/campaigns/hub/maps/campaign_map_card.h"

#include "data/documents/campaign_hub.h"
#include "data/store/futures.h"
#include "features/campaigns/hub/dashed_line_painter.h"
#include "features/campaigns/hub/maps/label_map_dialog.h"
#include "features/campaigns/hub/maps/map_preview.h"
#include "features/campaigns/hub/maps/map_view_dialog.h"
#include "theme/app_theme.h"
#include "theme/app_tokens.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/app_badge.h"
#include "widgets/app_button.h"
#include "widgets/app_check_item.h"
#include "widgets/app_confirm.h"
#include "widgets/app_text_field.h"
#include "widgets/wrap_layout.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace rurevuru {

namespace {

// The card's full-width dashed rule.
class DashedRule final : public QWidget
{
public:
    DashedRule()
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        DashedLinePainter{withOpacity(tokensFor(this).border, 0.8)}.paint(painter, size());
    }
};

// Only exactly one is singular, so an unlabelled map reads "0 places".
QString placesText(int count)
{
    return count == 1 ? QStringLiteral("1 place") : QString::number(count) + QStringLiteral(" places");
}

} // namespace

CampaignMapCard::CampaignMapCard(MapPicking picking, Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_picking(std::move(picking)), m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("campaignMapCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(space::xl, space::lgXl, space::xl, space::lgXl);
    column->setSpacing(0);
    // The read row and the editor sit one after the other in the column, and refresh() shows one
    // and hides the other, so they appear to take the same place.
    column->addWidget(buildReadRow());
    column->addWidget(buildEditor());

    // The gap is a widget rather than layout spacing so that refresh() can hide it together with
    // the preview. Plain spacing would remain above the "no image" text.
    m_previewGap = new QWidget;
    m_previewGap->setFixedHeight(10);
    column->addWidget(m_previewGap);
    // The preview starts with default options; refresh() gives it the real path, labels and access
    // once a picture exists.
    m_preview = new MapPreview(MapPreview::Options{});
    connect(m_preview, &QAbstractButton::clicked, this, &CampaignMapCard::openLabels);
    column->addWidget(m_preview);
    m_noImage = mutedText(QStringLiteral("This map has no image yet. Upload one below."), TypeRole::Body,
                          QStringLiteral("mapNoImage"));
    m_noImage->setWordWrap(true);
    m_noImage->setContentsMargins(0, space::md, 0, 0);
    column->addWidget(m_noImage);

    column->addSpacing(space::lg);
    column->addWidget(new DashedRule);
    column->addSpacing(space::lg);
    column->addWidget(buildImageBlock());
    // This has to come last: refresh() writes to widgets made by all three build methods and to
    // the preview, whose pointers are null until then.
    refresh();
}

QWidget* CampaignMapCard::buildReadRow()
{
    m_readRow = new QWidget;
    auto* row = new QHBoxLayout(m_readRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(space::md);

    auto* left = new QVBoxLayout;
    left->setSpacing(space::sm);
    m_title = new TextLabel(QString(), TextRole::BodyMedium);
    m_title->setObjectName(QStringLiteral("mapTitle"));
    // Set between two text roles, at the size its design gives it.
    m_title->setTextFont(appFont(15.6, 600, -0.32));
    left->addWidget(m_title);
    auto* meta = new QWidget;
    auto* wrap = new WrapLayout(meta, space::md, space::xs);
    m_badge = new AppBadge(QStringLiteral("GM only"), AppBadgeVariant::outline);
    m_badge->setObjectName(QStringLiteral("mapSecretBadge"));
    wrap->addWidget(m_badge);
    m_count = mutedText(QString(), TypeRole::Detail, QStringLiteral("mapPlaceCount"));
    m_count->setWordWrap(false);
    wrap->addWidget(m_count);
    left->addWidget(meta);
    row->addLayout(left, 1);

    auto* actions = new QWidget;
    auto* actionWrap = new WrapLayout(actions, space::xxs, space::xs);
    actionWrap->setLineAlignment(Qt::AlignRight);
    // The helper captures the local layout by reference, which is fine because it is used only
    // while this method runs. The slots passed to it capture just the card, and the card is also
    // the connection's context, so they end with it.
    const auto add = [&](const QString& text, const char* name, auto slot) {
        QPushButton* button = appButton(text, {.variant = ButtonVariant::Text, .size = ButtonSize::Small});
        button->setObjectName(QString::fromLatin1(name));
        connect(button, &QPushButton::clicked, this, slot);
        actionWrap->addWidget(button);
        return button;
    };
    // These three need a picture and are kept in a list so that refresh() can hide them as a
    // group. Edit and Delete are left out of it, because they also apply to a map without an
    // image.
    m_imageActions = {add(QStringLiteral("View"), "mapView", [this] { openView(false); }),
                      add(QStringLiteral("New window"), "mapNewWindow", [this] { openView(true); }),
                      add(QStringLiteral("Label places"), "mapLabelPlaces", [this] { openLabels(); })};
    add(QStringLiteral("Edit"), "mapEdit", [this] { startEdit(); });
    add(QStringLiteral("Delete"), "mapDelete", [this] { confirmDelete(); });
    row->addWidget(actions, 0, Qt::AlignTop);
    return m_readRow;
}

QWidget* CampaignMapCard::buildEditor()
{
    m_editor = new QWidget;
    auto* column = new QVBoxLayout(m_editor);
    column->setContentsMargins(0, 0, 0, space::lg);
    column->setSpacing(space::mdLg);
    AppTextFieldOptions title;
    title.label = QStringLiteral("Title");
    m_titleField = new AppTextField(title);
    m_titleField->setObjectName(QStringLiteral("mapTitleField"));
    column->addWidget(m_titleField);
    m_secretCheck = new AppCheckItem(QStringLiteral("GM only—hide this map from players"), false);
    m_secretCheck->setObjectName(QStringLiteral("mapSecretCheck"));
    connect(m_secretCheck, &AppCheckItem::changed, this, [this](bool value) {
        // The choice is held apart from the record until Save. refresh() prefers this held value,
        // so a setMap() arriving while the editor is open does not flip the box back.
        m_editSecret = value;
        m_secretCheck->setValue(value);
    });
    column->addWidget(m_secretCheck);
    auto* buttons = new QWidget;
    auto* wrap = new WrapLayout(buttons, space::md, space::md);
    auto* save =
        appButton(QStringLiteral("Save"), {.variant = ButtonVariant::Filled, .size = ButtonSize::Small});
    save->setObjectName(QStringLiteral("mapSave"));
    auto* cancel = appButton(QStringLiteral("Cancel"), {.size = ButtonSize::Small});
    cancel->setObjectName(QStringLiteral("mapCancel"));
    wrap->addWidget(save);
    wrap->addWidget(cancel);
    column->addWidget(buttons);
    connect(save, &QPushButton::clicked, this, &CampaignMapCard::saveEdit);
    connect(cancel, &QPushButton::clicked, this, &CampaignMapCard::cancelEdit);
    return m_editor;
}

QWidget* CampaignMapCard::buildImageBlock()
{
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_imageHeading = new TextLabel(QString(), TextRole::BodyMedium);
    m_imageHeading->setObjectName(QStringLiteral("mapImageHeading"));
    m_imageHeading->setTextFont(roleFont(TypeRole::Label));
    column->addWidget(m_imageHeading);
    column->addSpacing(space::md);
    auto* row = new QHBoxLayout;
    row->setSpacing(space::mdLg);
    auto* choose = appButton(QStringLiteral("Choose File"), {.size = ButtonSize::Small});
    choose->setObjectName(QStringLiteral("mapChooseFile"));
    connect(choose, &QPushButton::clicked, this, &CampaignMapCard::pickReplace);
    row->addWidget(choose);
    m_fileName = mutedText(QStringLiteral("No file chosen"), TypeRole::Detail, QStringLiteral("mapFileName"));
    m_fileName->setMaxLines(1);
    // With its width hint ignored, the label takes just the room left beside the button. Otherwise
    // a long file name could widen the whole card.
    m_fileName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_fileName, 1);
    column->addLayout(row);
    column->addSpacing(space::sm);
    auto* hint =
        mutedText(QStringLiteral("JPG, PNG, WebP or GIF, up to 15 MB. Labels stay in the same spots."),
                  TypeRole::Caption, QStringLiteral("mapImageHint"));
    hint->setLineHeight(1.35);
    hint->setWordWrap(true);
    column->addWidget(hint);
    column->addSpacing(space::mdLg);
    m_upload = appButton(QString(), {.size = ButtonSize::Small, .icon = IconId("upload"), .iconSize = 14});
    m_upload->setObjectName(QStringLiteral("mapUpload"));
    connect(m_upload, &QPushButton::clicked, this, &CampaignMapCard::applyReplace);
    column->addWidget(m_upload, 0, Qt::AlignLeft);
    return block;
}

QPushButton* CampaignMapCard::button(const QString& objectName) const
{
    // Searches all nested children by object name, such as "mapSave" or "mapDelete", and gives
    // null when no push button has that name.
    return findChild<QPushButton*>(objectName);
}

void CampaignMapCard::setMap(const Json& record, const Json& places, const MapImageAccess& access)
{
    // Anything but an object or an array is replaced by an empty one, so later code can write keys
    // into the record and loop over the places without checking again. The picked file and the
    // held GM-only choice are not touched here.
    m_map = record.is_object() ? record : Json::object();
    m_places = places.is_array() ? places : Json::array();
    m_access = access;
    // While the editor is open the field holds what the user is typing, and a record arriving from
    // outside must not overwrite it.
    if (!m_editing)
        m_titleField->setText(maps::mapTitle(m_map));
    refresh();
}

QString CampaignMapCard::imagePath() const
{
    // The path is worked out from the record on each call and not cached, so it follows a new
    // record or a new API root at once.
    return maps::resolvedMapImagePath(m_map, m_access.apiRoot);
}

bool CampaignMapCard::imageExists() const
{
    return maps::mapImageExists(imagePath(), m_access.attachmentsFolder);
}

void CampaignMapCard::refresh()
{
    // The file check is made once per refresh, so that the actions, the preview, the "no image"
    // text and the button captions all agree on one answer.
    const bool exists = imageExists();
    const Json labels = maps::mapLabels(m_map);
    m_readRow->setVisible(!m_editing);
    m_editor->setVisible(m_editing);
    m_title->setText(maps::mapTitle(m_map));
    m_badge->setVisible(maps::mapIsSecret(m_map));
    m_count->setText(placesText(int(labels.size())));
    for (QPushButton* action : std::as_const(m_imageActions))
        action->setVisible(exists);
    // An untouched box follows the record. For a record that is GM only, no held value shows it
    // ticked, while a held false shows it clear although the record still says true.
    m_secretCheck->setValue(m_editSecret.value_or(maps::mapIsSecret(m_map)));

    m_previewGap->setVisible(exists);
    m_preview->setVisible(exists);
    m_noImage->setVisible(!exists);
    // Without a picture the preview keeps its earlier options, which do not show because it is
    // hidden above. They are replaced in full the next time a picture exists.
    if (exists) {
        MapPreview::Options preview;
        preview.imagePath = imagePath();
        preview.labels = labels;
        preview.height = 320;
        preview.access = m_access;
        m_preview->setOptions(preview);
    }
    m_imageHeading->setText(exists ? QStringLiteral("Replace image") : QStringLiteral("Map image"));
    m_fileName->setText(m_pickedPath ? m_pickedName : QStringLiteral("No file chosen"));
    m_upload->setText(exists ? QStringLiteral("Replace image") : QStringLiteral("Upload image"));
    // A picked file arms the button; applyReplace() clears the path and so disables it again.
    m_upload->setEnabled(m_pickedPath.has_value());
}

void CampaignMapCard::changed(Json record)
{
    if (m_callbacks.onChanged)
        m_callbacks.onChanged(std::move(record));
}

void CampaignMapCard::startEdit()
{
    m_editing = true;
    // A fresh edit starts from the record's own GM-only state, not from a choice left over from an
    // earlier one.
    m_editSecret.reset();
    refresh();
    m_titleField->setFocus();
}

void CampaignMapCard::saveEdit()
{
    const QString title = m_titleField->text().trimmed();
    // A title of spaces alone ends here with nothing changed and the editor still open.
    if (title.isEmpty())
        return;
    // Starting from a copy of the full record keeps the keys the editor does not show, such as the
    // labels and the image path.
    Json record = m_map;
    record["title"] = json::fromQString(title);
    record["name"] = json::fromQString(title);
    // The key is written only if the box was used, so saving a new title alone leaves the GM-only
    // entry as it was, or absent.
    if (m_editSecret)
        record["is_secret"] = *m_editSecret;
    // The card is brought fully up to date before the owner is told. If onChanged leads to
    // setMap() at once, the editor already counts as closed and the title field is filled from the
    // new record.
    m_editing = false;
    m_editSecret.reset();
    m_map = record;
    refresh();
    changed(std::move(record));
}

void CampaignMapCard::cancelEdit()
{
    m_editing = false;
    m_editSecret.reset();
    refresh();
}

void CampaignMapCard::openView(bool large)
{
    // The buttons are hidden without a picture, but this method is public and the file may have
    // vanished since the last refresh, so the check is made again.
    if (!imageExists())
        return;
    MapViewOptions options;
    options.large = large;
    showMapViewDialog(this, m_access, imagePath(), maps::mapLabels(m_map), maps::mapTitle(m_map), options);
}

void CampaignMapCard::openLabels()
{
    if (!imageExists())
        return;
    QPointer<CampaignMapCard> self(this);
    showMapLabelDialog(this, m_access, imagePath(), maps::mapLabels(m_map), m_places, maps::mapTitle(m_map),
                       [self](std::optional<Json> labels) {
                           if (!self || !labels)
                               return;
                           // The new record is built before syncPlaces() runs, because
                           // onPlacesChanged may make the owner rebuild its list and delete this
                           // card. The second check of self covers that case; the copy is local
                           // and stays valid either way.
                           Json updated = self->m_map;
                           updated["labels"] = *labels;
                           self->syncPlaces(*labels);
                           if (self)
                               self->changed(std::move(updated));
                       });
}

std::optional<Json> CampaignMapCard::placesWithLabels(const Json& places, const Json& labels)
{
    const Json existing = places.is_array() ? places : Json::array();
    // Names are compared trimmed and in lower case. With the place "Waterdeep" and the labels
    // "waterdeep ", "Neverwinter" and "neverwinter", the first label is already known, the second
    // is added, and the third is then found in the set, so one landmark results, in the spelling
    // met first.
    QSet<QString> names;
    for (const Json& place : existing)
        names.insert(campaignHub::textForm(json::member(place, "name")).trimmed().toLower());
    Json added = Json::array();
    for (const Json& label : labels.is_array() ? labels : Json::array()) {
        const QString name = campaignHub::textForm(json::member(label, "name")).trimmed();
        // Pins that were never named are skipped, so they do not create nameless places.
        if (name.isEmpty() || names.contains(name.toLower()))
            continue;
        names.insert(name.toLower());
        Json place = Json::object();
        place["name"] = json::fromQString(name);
        place["type"] = "Landmark";
        place["summary"] = "";
        place["notes"] = "";
        added.push_back(std::move(place));
    }
    if (added.empty())
        return std::nullopt;
    // Existing places keep their order and content, and the new ones follow at the end in label
    // order.
    Json all = existing;
    for (Json& place : added)
        all.push_back(std::move(place));
    return all;
}

void CampaignMapCard::syncPlaces(const Json& labels)
{
    // With no new name there is no list, so the owner is not asked to store an unchanged one.
    if (std::optional<Json> places = placesWithLabels(m_places, labels);
        places && m_callbacks.onPlacesChanged)
        m_callbacks.onPlacesChanged(std::move(*places));
}

void CampaignMapCard::pickReplace()
{
    if (!m_picking.pick)
        return;
    QPointer<CampaignMapCard> self(this);
    futures::whenSettled(
        m_picking.pick(), this,
        [self](const std::optional<maps::PickedMapImage>& picked) {
            if (!self || !picked)
                return;
            // The pick is only remembered here; the record keeps its old picture until
            // applyReplace(). A cancelled or failed pick leaves an earlier choice in place.
            self->m_pickedPath = picked->path;
            self->m_pickedName = picked->pickedName;
            self->refresh();
        },
        [](const std::exception_ptr&) {});
}

void CampaignMapCard::applyReplace()
{
    if (!m_pickedPath)
        return;
    Json record = m_map;
    record["imagePath"] = json::fromQString(*m_pickedPath);
    // The path is cleared after it was copied into the record and before refresh(), so the file
    // name goes back to "No file chosen" and the button is disabled. The labels are untouched,
    // being part of the copied record.
    m_pickedPath.reset();
    m_map = record;
    refresh();
    changed(std::move(record));
}

void CampaignMapCard::confirmDelete()
{
    QPointer<CampaignMapCard> self(this);
    showAppConfirm(this, QStringLiteral("Delete this map and its labels?"), [self](bool confirmed) {
        // The answer comes through a callback, by which time the card may be gone. The card does
        // not remove itself; that is left to onDelete.
        if (self && confirmed && self->m_callbacks.onDelete)
            self->m_callbacks.onDelete();
    });
}

void CampaignMapCard::paintEvent(QPaintEvent*)
{
    const AppTokens& tokens = tokensFor(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(tokens.border, 1));
    painter.setBrush(withOpacity(tokens.muted, 0.28));
    // A one-pixel pen is centred on its path, so the rectangle is drawn half a pixel inwards. On a
    // card 100 wide the edges run at 0.5 and 99.5, and the strokes fill the first and last pixel
    // columns instead of being cut in half.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace rurevuru

#include "moc_campaign_map_card.cpp"
