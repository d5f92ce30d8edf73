/*
 * Shows the sheet's resource trackers as one line of text each and lets the user add or remove
 * them, but not edit one in place. Both actions work the same way: they read the trackers afresh
 * from the sheet, change that copy and hand it to setResources. That method writes the list back,
 * has showRows rebuild the rows from the sheet and then reports the change. The sheet holds the
 * only lasting copy of the trackers; the form keeps just the row widgets so that it can drop them.
 */
#include "features/characters/sheet/edit/resources_edit.h"

#include "data/sheet/sheet_data.h"
#include "features/characters/sheet/dialogs/prompt_resource.h"
#include "features/characters/sheet/edit/edit_fields.h"
#include "features/characters/sheet/edit/edit_list_parts.h"
#include "features/characters/sheet/edit/edit_section.h"
#include "theme/spacing.h"
#include "theme/text_label.h"

#include <QBoxLayout>
#include <QPushButton>

namespace rurevuru {

using sheet::at;
using sheet::readInt;
using sheet::readText;

ResourcesEdit::ResourcesEdit(SheetData& sheet, std::function<void()> onChanged, QWidget* parent)
    : SheetEditForm(sheet, std::move(onChanged), parent)
{
    auto* body = new QWidget;
    m_rows = new QVBoxLayout(body);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(space::md);
    m_empty = new TextLabel(QStringLiteral("No resources yet."), TextRole::BodySmall);
    m_empty->setObjectName(QStringLiteral("noResources"));
    m_empty->setColorToken(&AppTokens::mutedForeground);
    m_rows->addWidget(m_empty);

    QPushButton* add = addEntryButton(QStringLiteral("Add resource"));
    add->setObjectName(QStringLiteral("addResource"));
    connect(add, &QPushButton::clicked, this, [this] { addResource(); });

    auto* section = new EditSection(QStringLiteral("Resources"),
                                    QStringLiteral("Class resources and other trackers."), body, add);
    section->setObjectName(QStringLiteral("resourcesSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(section);
    // Fills the rows without going through setResources, so opening the form neither writes to the
    // sheet nor reports a change.
    showRows();
}

QString ResourcesEdit::rowText(const Json& tracker)
{
    QStringList parts;
    parts.append(readText(at(tracker, "name"), QStringLiteral("Resource")));
    int current = 0;
    // A "current" entry wins whenever the key is present. Without one the value is worked out from
    // what has been used: max 5 and used 2 give 3, shown as "3/5". The subtraction is done in 64
    // bits because the difference of two ints may not fit in an int.
    if (tracker.is_object() && tracker.contains("current"))
        current = readInt(at(tracker, "current"), 0);
    else
        current =
            sheet::saturate(std::int64_t{readInt(at(tracker, "max"), 0)} - readInt(at(tracker, "used"), 0));
    parts.append(QString::number(current) + QLatin1Char('/') +
                 readText(at(tracker, "max"), QStringLiteral("0")));
    const Json& reset = at(tracker, "reset");
    // The type is checked before the text is taken out, since get would throw on a number or null.
    // An empty reset adds no part, so no separator is left hanging at the end.
    if (reset.is_string() && !reset.get<std::string>().empty())
        parts.append(QStringLiteral("reset ") + QString::fromStdString(reset.get<std::string>()));
    return parts.join(QStringLiteral(" \u00b7 "));
}

// Rows are made and dropped only here, after an add or a removal.
void ResourcesEdit::showRows()
{
    for (QWidget* row : std::as_const(m_rowWidgets)) {
        m_rows->removeWidget(row);
        // Deletion waits for the event loop, so the old row is hidden at once to keep it from
        // showing beside the new ones.
        row->hide();
        // The row whose "Remove" was clicked is still inside its click.
        row->deleteLater();
    }
    m_rowWidgets.clear();
    const JsonList trackers = sheet().resourceTrackers();
    for (std::size_t i = 0; i < trackers.size(); ++i) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("resourceRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(space::md);
        auto* text = new TextLabel(rowText(trackers[i]), TextRole::BodySmall);
        text->setObjectName(QStringLiteral("resourceText"));
        text->setColorToken(&AppTokens::foreground);
        line->addWidget(text, 1);
        QPushButton* remove = removeEntryButton();
        remove->setObjectName(QStringLiteral("removeResource"));
        // The index is the tracker's place when the row was built. It stays right because
        // setResources rebuilds all the rows after a change; the bounds check covers a list that
        // has become shorter in the meantime.
        connect(remove, &QPushButton::clicked, this, [this, i] {
            JsonList kept = sheet().resourceTrackers();
            if (i < kept.size())
                kept.erase(kept.begin() + std::ptrdiff_t(i));
            setResources(kept);
        });
        line->addWidget(remove);
        m_rows->addWidget(row);
        m_rowWidgets.append(row);
    }
    m_empty->setVisible(trackers.empty());
}

void ResourcesEdit::addResource()
{
    // Closing the dialog without a draft changes nothing. A reset left empty is stored as "long",
    // so the new row ends in "reset long".
    promptResource(this, [this](std::optional<ResourceDraft> draft) {
        if (!draft)
            return;
        JsonList trackers = sheet().resourceTrackers();
        trackers.push_back(Json{
            {"name", draft->name.toStdString()},
            {"current", parseWholeNumber(draft->current, 0)},
            {"max", parseWholeNumber(draft->max, 1)},
            {"reset", (draft->reset.isEmpty() ? QStringLiteral("long") : draft->reset).toStdString()},
        });
        setResources(trackers);
    });
}

// The order matters: showRows reads the sheet, so the list must be stored first, and the change is
// reported once sheet and rows agree.
void ResourcesEdit::setResources(const JsonList& trackers)
{
    Json list = Json::array();
    for (const Json& tracker : trackers)
        list.push_back(tracker);
    // map() makes sure the sections exist; the value itself is replaced by the list.
    sheet().resources() = std::move(list);
    showRows();
    changed();
}

} // namespace rurevuru

#include "moc_resources_edit.cpp"
