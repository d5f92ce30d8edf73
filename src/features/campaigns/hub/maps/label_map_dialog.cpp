/*
 * Lets the user place, name, move and remove the labels of a map on a private copy of the label
 * list. Taps and drags on the frame and input in the side panel change that list or the selected
 * index, and then rebuild() passes the result back to both sides. The selection is an index into
 * the list, so it must be set or cleared whenever the list changes length. The caller sees the
 * labels only when Save hands them over, so leaving the dialog discards the edits.
 */
#include "features/campaigns/hub/maps/label_map_dialog.h"

#include "data/documents/campaign_hub.h"
#include "features/campaigns/hub/maps/map_frame.h"
#include "features/campaigns/hub/maps/map_zoom_viewport.h"
#include "theme/app_theme.h"
#include "theme/app_tokens.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"
#include "widgets/app_check_item.h"
#include "widgets/app_dialog.h"
#include "widgets/app_dialog_result.h"
#include "widgets/app_select.h"
#include "widgets/app_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rurevuru {

namespace {
// Used both as the text of the entry with an empty value and as the placeholder, so having no
// linked place reads the same in either case.
const QString kNone = QStringLiteral("None—create from name");
}

LabelMapDialog::LabelMapDialog(const Params& params, QWidget* parent)
    : QWidget(parent), m_labels(Json::array())
{
    setObjectName(QStringLiteral("labelMapDialog"));
    for (const Json& label : params.labels) {
        // Entries that are not objects are dropped, because later edits write keys straight into
        // the list's elements. Pin indexes therefore count the kept labels, not the positions in
        // the incoming list.
        if (label.is_object())
            m_labels.push_back(Json(label));
    }
    MapFrame::Options options;
    options.imagePath = params.imagePath;
    options.height = params.frameHeight;
    options.access = params.access;
    m_frame = new MapFrame(options);
    m_viewport = new MapZoomViewport(m_frame, QStringLiteral("Scroll to zoom · drag to pan"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(space::xl);
    row->addWidget(m_viewport, 1);
    row->addWidget(buildPanel(params.places));
    // Needs the frame and the panel's widgets to exist. With nothing selected yet, it shows the
    // hint and hides the panel.
    rebuild();
}

QWidget* LabelMapDialog::buildPanel(const Json& places)
{
    auto* side = new QWidget;
    side->setFixedWidth(240);
    auto* sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    m_hint =
        new TextLabel(QStringLiteral("Click the map to drop a place name. Zoom in for tighter placement."),
                      TextRole::BodyMedium);
    m_hint->setObjectName(QStringLiteral("labelHint"));
    m_hint->setTextFont(roleFont(TypeRole::Detail));
    m_hint->setColorToken(&AppTokens::mutedForeground);
    m_hint->setLineHeight(1.4);
    m_hint->setWordWrap(true);
    sideColumn->addWidget(m_hint, 0, Qt::AlignTop);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::lg);
    AppTextFieldOptions name;
    name.label = QStringLiteral("Place name");
    name.hint = QStringLiteral("e.g. Waterdeep");
    name.description = QStringLiteral("Saving adds this name to Places if it is not there yet.");
    m_name = new AppTextField(name);
    m_name->setObjectName(QStringLiteral("labelPlaceName"));
    // The panel is narrow: leave room for the description's wrapped lines.
    if (QLayout* fieldLayout = m_name->layout(); fieldLayout && fieldLayout->hasHeightForWidth())
        m_name->setMinimumHeight(fieldLayout->totalHeightForWidth(240));
    column->addWidget(m_name);

    QList<AppSelectOption> choices = {{QString(), kNone}};
    for (const Json& place : campaignHub::asMaps(places)) {
        const QString placeName = campaignHub::textForm(json::member(place, "name")).trimmed();
        if (placeName.isEmpty())
            continue;
        // The trimmed names are kept beside the choices because rebuild() looks the current
        // label's name up among them. Places without a name are left out of both.
        m_placeNames.append(placeName);
        choices.append({placeName, placeName});
    }
    AppSelect::Options settings;
    settings.label = QStringLiteral("Link to place");
    settings.placeholder = kNone;
    m_link = new AppSelect(choices, settings);
    m_link->setObjectName(QStringLiteral("labelLinkPlace"));
    column->addWidget(m_link);

    m_secret = new AppCheckItem(QStringLiteral("GM only—hide this label from players"), false);
    m_secret->setObjectName(QStringLiteral("labelSecret"));
    auto* last = new QVBoxLayout;
    last->setSpacing(space::md);
    last->addWidget(m_secret);
    m_remove = appButton(QStringLiteral("Remove pin"), {.size = ButtonSize::Small});
    m_remove->setObjectName(QStringLiteral("labelRemovePin"));
    last->addWidget(m_remove, 0, Qt::AlignLeft);
    column->addLayout(last);
    column->addStretch(1);

    m_panel = content;
    m_panel->setObjectName(QStringLiteral("labelPanel"));
    sideColumn->addWidget(m_panel, 1);

    connect(m_name, &AppTextField::textChanged, this, [this](const QString& text) {
        // A text set by the dialog itself also reaches this handler; m_syncing keeps it from being
        // taken for typing. Without a selection there is no label to write to.
        if (m_syncing || !m_selected)
            return;
        m_labels[std::size_t(*m_selected)]["name"] = json::fromQString(text); // as typed, not trimmed
        rebuild();
    });
    connect(m_link, &AppSelect::changed, this, [this](const QVariant& value) {
        const QString place = value.toString();
        // The "None" entry carries an empty value and stops here, so choosing it does not wipe the
        // label's name.
        if (place.isEmpty() || !m_selected)
            return;
        m_labels[std::size_t(*m_selected)]["name"] = json::fromQString(place);
        // The label already has the new name, so the field is only brought into line, without a
        // second write and rebuild through its text handler.
        setNameSilently(place);
        rebuild();
    });
    connect(m_secret, &AppCheckItem::changed, this, [this](bool value) {
        if (!m_selected)
            return;
        m_labels[std::size_t(*m_selected)]["is_secret"] = value;
        rebuild();
    });
    connect(m_remove, &QPushButton::clicked, this, &LabelMapDialog::removeSelected);
    return side;
}

void LabelMapDialog::setNameSilently(const QString& text)
{
    // The flag must be up while setText() runs, as that is when the field reports the change.
    // Setting the text without it would run the typing handler and rebuild in the middle of the
    // caller's own update.
    m_syncing = true;
    m_name->setText(text);
    m_syncing = false;
}

void LabelMapDialog::addAt(double x, double y)
{
    Json label = Json::object();
    label["name"] = "";
    label["x_pct"] = x;
    label["y_pct"] = y;
    label["is_secret"] = false;
    m_labels.push_back(std::move(label));
    // The new pin is the last one: after a fourth label is added, the selection is index 3.
    // Selecting it makes rebuild() show the panel, so the name field is visible before it gets the
    // focus below.
    m_selected = int(m_labels.size()) - 1;
    setNameSilently(QString());
    rebuild();
    // A new pin is named next, so the keys go to its name without another click.
    m_name->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void LabelMapDialog::select(int index)
{
    // Indexes come from the frame or from outside callers, and one beyond the list is ignored,
    // leaving the present selection alone.
    if (index < 0 || index >= int(m_labels.size()))
        return;
    // The selection moves before the name is loaded, and the name is loaded silently, so the text
    // of one pin is not written into another.
    m_selected = index;
    setNameSilently(campaignHub::textForm(json::member(m_labels[std::size_t(index)], "name")));
    rebuild();
}

void LabelMapDialog::moveTo(int index, double x, double y)
{
    if (index < 0 || index >= int(m_labels.size()))
        return;
    // The position is stored first, because the select() below rebuilds the frame from the list
    // and would otherwise put the pin back where it was.
    Json& label = m_labels[std::size_t(index)];
    label["x_pct"] = x;
    label["y_pct"] = y;
    // The moved pin is the one being worked on.
    select(index);
}

void LabelMapDialog::removeSelected()
{
    if (!m_selected)
        return;
    m_labels.erase(m_labels.begin() + *m_selected);
    // Erasing shifts the later labels down: with four pins, removing index 1 turns the old index 2
    // into 1. Clearing the selection keeps it from silently moving to that neighbour, or past the
    // end when the last pin goes.
    m_selected.reset();
    setNameSilently(QString());
    rebuild();
}

void LabelMapDialog::rebuild()
{
    // Starting from the frame's present options keeps the picture, height and image access given
    // in the constructor; only the labels, selection and callbacks are replaced.
    MapFrame::Options options = m_frame->options();
    options.labels = m_labels;
    options.editable = true;
    options.selectedIndex = m_selected;
    options.onTapAt = [this](double x, double y) { addAt(x, y); };
    options.onPinTap = [this](int index) { select(index); };
    options.onPinMoved = [this](int index, double x, double y) { moveTo(index, x, y); };
    m_frame->setOptions(std::move(options));

    m_hint->setVisible(!m_selected);
    m_panel->setVisible(m_selected.has_value());
    if (!m_selected)
        return;
    const Json& label = m_labels[std::size_t(*m_selected)];
    // The link shows a place only for an exact match of the trimmed name.
    const QString trimmed = campaignHub::textForm(json::member(label, "name")).trimmed();
    // Upper and lower case count here: "Waterdeep " matches the place "Waterdeep", but "waterdeep"
    // shows no link. CampaignMapCard::placesWithLabels() ignores case, so that label still adds no
    // second place.
    m_link->setValue(m_placeNames.contains(trimmed) ? QVariant(trimmed) : QVariant());
    const Json& secret = json::member(label, "is_secret");
    // A missing or non-boolean value counts as visible to players; the type is checked before the
    // value is read.
    m_secret->setValue(secret.is_boolean() && secret.get<bool>());
}

void showMapLabelDialog(QWidget* context, const MapImageAccess& access, const QString& imagePath,
                        const Json& labels, const Json& places, const QString& title,
                        std::function<void(std::optional<Json>)> done)
{
    // Sizes follow the window that holds context, which must not be null. A window 1000 high gives
    // a frame of 580 inside a dialog of 920, leaving the rest for title, description and buttons.
    const int windowHeight = context->window()->height();
    LabelMapDialog::Params params;
    params.imagePath = imagePath;
    params.labels = labels;
    params.places = places;
    params.access = access;
    params.frameHeight = int(0.58 * windowHeight);
    auto* body = new LabelMapDialog(params);
    auto* cancel = appButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("labelCancel"));
    auto* save = appButton(QStringLiteral("Save labels"), {.variant = ButtonVariant::Filled});
    save->setObjectName(QStringLiteral("labelSave"));
    AppDialog::Options options;
    options.description =
        QStringLiteral("Click to add a place name. Scroll to zoom, drag to pan, drag a pin to move it.");
    options.actions = {cancel, save};
    options.height = 0.92 * windowHeight;
    auto* dialog = new AppDialog(QStringLiteral("Label ") + title, body, 1100, false, options);
    dialog->setObjectName(QStringLiteral("labelMapFrame"));

    const AppDialogResult<Json> result(dialog, context, std::move(done));
    QObject::connect(cancel, &QPushButton::clicked, dialog, [result] { result.dismiss(); });
    // The labels are read at the moment of the click, so they include the latest edits. Save hands
    // the list over even if nothing was changed, and pins still without a name are part of it.
    QObject::connect(save, &QPushButton::clicked, dialog, [body, result] { result.accept(body->labels()); });
    dialog->open(context);
}

} // namespace rurevuru

#include "moc_label_map_dialog.cpp"
