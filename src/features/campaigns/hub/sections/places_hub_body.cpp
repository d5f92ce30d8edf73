/*
 * Shows the campaign's places in a table and lets the user edit or delete them. m_items is the
 * copy that the row buttons index into. Deleting and saving both change a fresh copy and hand it
 * to m_onChanged, leaving m_items as it is until the owner calls setItems with the result. The
 * edit dialog runs on after edit returns, so its save handler checks again that the widget and the
 * position still exist.
 */
#include "features/campaigns/hub/sections/places_hub_body.h"

#include "data/documents/campaign_hub.h"
#include "features/campaigns/list/campaign_empty_body.h"
#include "theme/spacing.h"
#include "widgets/admin_table.h"
#include "widgets/admin_table_cells.h"
#include "widgets/app_button.h"
#include "widgets/app_dialog.h"
#include "widgets/app_text_field.h"
#include "widgets/page_helpers.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace rurevuru {

namespace {

QString text(const Json& place, const char* key)
{
    return campaignHub::textForm(json::member(place, key));
}

AppTextField* dialogField(const char* name, const QString& label, const QString& value, int minLines = 1,
                          int maxLines = 1, const QString& hint = QString())
{
    AppTextFieldOptions options;
    options.label = label;
    options.initialValue = value;
    options.hint = hint;
    // A field of one line leaves minLines at the default of the options; only taller fields set
    // it.
    if (maxLines > 1)
        options.minLines = minLines;
    options.maxLines = maxLines;
    auto* field = new AppTextField(options);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

} // namespace

PlacesHubBody::PlacesHubBody(const Json& items, Changed onChanged, QWidget* parent)
    : QWidget(parent), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("placesHubBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_empty = new CampaignEmptyBody(QStringLiteral("No places yet. Add a place here, then pin it on a map."));
    column->addWidget(m_empty);
    m_table = new AdminTable({QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Summary"),
                              QStringLiteral("Actions")},
                             {},
                             {{0, AdminColumnWidth::flex(1.2)},
                              {1, AdminColumnWidth::intrinsic()},
                              {2, AdminColumnWidth::flex(1.4)},
                              {3, AdminColumnWidth::intrinsic()}});
    m_table->setObjectName(QStringLiteral("placesTable"));
    column->addWidget(m_table);
    setItems(items);
}

QString PlacesHubBody::typeCell(const Json& place)
{
    // Trimming comes first, so that a type made only of spaces is treated as blank and gets the
    // dash.
    return dash(text(place, "type").trimmed());
}

QString PlacesHubBody::summaryCell(const Json& place)
{
    // The presence of the key decides, not its content. {"notes": "Old mill"} shows "Old mill",
    // while {"summary": "", "notes": "Old mill"} shows the dash.
    const bool hasSummary = place.is_object() && place.contains("summary");
    return dash(text(place, hasSummary ? "summary" : "notes").trimmed());
}

std::optional<Json> PlacesHubBody::savedPlace(const QString& name, const QString& type,
                                              const QString& summary, const QString& notes)
{
    // A name made only of spaces counts as empty. The save handler then leaves the list unchanged.
    if (name.trimmed().isEmpty())
        return std::nullopt;
    // The object is built afresh with exactly these four keys, each holding a trimmed string.
    Json place = Json::object();
    place["name"] = json::fromQString(name.trimmed());
    // The type is the one text with a default: blank input is stored as "Landmark", while a blank
    // summary or notes stays an empty string.
    place["type"] = json::fromQString(type.trimmed().isEmpty() ? QStringLiteral("Landmark") : type.trimmed());
    place["summary"] = json::fromQString(summary.trimmed());
    place["notes"] = json::fromQString(notes.trimmed());
    return place;
}

void PlacesHubBody::setItems(const Json& items)
{
    const Json list = items.is_array() ? items : Json::array();
    m_empty->setVisible(list.empty());
    m_table->setVisible(!list.empty());
    // Returning early is sound for the buttons as well, since an equal list has the same place at
    // each position. m_items starts as null, which is not equal to an empty array, so the first
    // call gets past this test.
    if (list == m_items && m_table->rowCount() == int(list.size()))
        return;
    // Stored before the rows are built, because the loop reads from it and the buttons later use
    // their index on it. Rebuilding all rows whenever the list differs keeps the two in step.
    m_items = list;
    QList<AdminTableRow> rows;
    for (int i = 0; i < int(m_items.size()); ++i) {
        const Json& place = m_items[std::size_t(i)];
        // The texts sit level with the row's buttons.
        BodyCell::Options plain;
        plain.centered = true;
        BodyCell::Options emphasized = plain;
        emphasized.emphasized = true;
        BodyCell::Options muted = plain;
        muted.muted = true;
        QList<QWidget*> actions;
        for (const QString& label :
             {QStringLiteral("View"), QStringLiteral("Edit"), QStringLiteral("Delete")}) {
            auto* button = appButton(label, {.variant = ButtonVariant::Text});
            button->setObjectName(QStringLiteral("place") + label);
            if (label == QLatin1String("Delete")) {
                connect(button, &QPushButton::clicked, this, [this, i] {
                    // The erase works on a copy, so m_items still matches the visible rows when
                    // the owner receives the new list.
                    Json copy = m_items;
                    if (i < int(copy.size()))
                        copy.erase(copy.begin() + i);
                    m_onChanged(std::move(copy));
                });
            } else {
                // "View" and "Edit" share this branch and open the same dialog.
                connect(button, &QPushButton::clicked, this, [this, i] { edit(i); });
            }
            actions.append(button);
        }
        rows.append({{new BodyCell(text(place, "name"), emphasized), new BodyCell(typeCell(place), plain),
                      new BodyCell(summaryCell(place), muted), new RowActions(actions)},
                     i + 1 < int(m_items.size())});
    }
    m_table->setRows(rows);
}

void PlacesHubBody::edit(int position)
{
    // The method is public, so a position may come from outside the table. One that is out of
    // range opens nothing.
    if (position < 0 || position >= int(m_items.size()))
        return;
    // A copy of the entry, so the type reference below does not depend on m_items.
    const Json place = m_items[std::size_t(position)];
    const Json& type = json::member(place, "type");
    // An entry without "notes" fills the field from "body". Saving then stores that text under
    // "notes".
    const bool hasNotes = place.is_object() && place.contains("notes");
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::lg);
    auto* name = dialogField("placeName", QStringLiteral("Name"), text(place, "name"));
    // A missing type starts as "Landmark", but an existing empty one is shown empty. The two ones
    // before the hint keep this a single line and are there to reach the last parameter.
    auto* kind = dialogField("placeType", QStringLiteral("Type"),
                             place.is_object() && place.contains("type") ? campaignHub::textForm(type)
                                                                         : QStringLiteral("Landmark"),
                             1, 1, QStringLiteral("Region, Landmark…"));
    auto* summary = dialogField("placeSummary", QStringLiteral("Summary"), text(place, "summary"));
    auto* notes =
        dialogField("placeNotes", QStringLiteral("Notes"), text(place, hasNotes ? "notes" : "body"), 3, 6);
    for (QWidget* field : {static_cast<QWidget*>(name), static_cast<QWidget*>(kind),
                           static_cast<QWidget*>(summary), static_cast<QWidget*>(notes)})
        column->addWidget(field);

    auto* cancel = appButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("placeCancel"));
    auto* save = appButton(QStringLiteral("Save"), {.variant = ButtonVariant::Filled});
    save->setObjectName(QStringLiteral("placeSave"));
    AppDialog::Options options;
    options.actions = {cancel, save};
    auto* dialog = new AppDialog(QStringLiteral("Edit place"), form, 440, true, options);
    dialog->setObjectName(QStringLiteral("editPlaceDialog"));
    QPointer<AppDialog> guard(dialog);
    connect(cancel, &QPushButton::clicked, dialog, [guard] { guard->closeDialog(); });
    // The save connection is tied to the dialog and not to this widget, so it can still fire after
    // the widget is gone. The guarded pointer turns null in that case.
    QPointer<PlacesHubBody> self(this);
    connect(save, &QPushButton::clicked, dialog, [self, guard, name, kind, summary, notes, position] {
        // The texts are read before the dialog closes, because the fields sit inside its form and
        // may not outlive it.
        const std::optional<Json> saved =
            savedPlace(name->text(), kind->text(), summary->text(), notes->text());
        guard->closeDialog();
        // The position is tested again because setItems may have brought a shorter list while the
        // dialog was open. A missing name also ends here, with the dialog already closed.
        if (!self || !saved || position >= int(self->m_items.size()))
            return;
        // The change is applied to the list as it is now, not as it was when the dialog opened, so
        // updates to other places in the meantime are kept.
        Json copy = self->m_items;
        copy[std::size_t(position)] = *saved;
        self->m_onChanged(std::move(copy));
    });
    dialog->open(this);
}

} // namespace rurevuru

#include "moc_places_hub_body.cpp"
