/*
 * Builds the body of an entry's view from its list of fields. The constructor reads the document
 * once, sorts the fields that have text into short cells, the description and other long texts,
 * and then stacks widgets for the groups that are not empty. Everything is built there and not
 * refreshed later, so a changed entry needs a new widget. Size questions are passed on to the
 * layout.
 */
#include "features/reference/catalog_view_grid.h"

#include "data/json/json_util.h"
#include "features/reference/catalog_stat_grid.h"
#include "features/reference/catalog_view_row.h"
#include "features/reference/markdownish_text.h"
#include "theme/muted_text.h"
#include "theme/text_label.h"
#include "theme/type_role.h"

#include <QVBoxLayout>

namespace rurevuru {

CatalogViewGrid::CatalogViewGrid(const CatalogEntry& entry, const std::vector<CatalogViewField>& fields,
                                 Density density, QWidget* parent)
    : QWidget(parent)
{
    const Json data = entryData(entry);
    QList<CatalogViewRow*> cells;
    QString description;
    QList<std::pair<QString, QString>> wide;
    for (const CatalogViewField& field : fields) {
        // The name is the title, never a field.
        if (field.key == QLatin1String("name"))
            continue;
        // A field without text gets no widget, so no label stands alone.
        const QString value = catalogViewFieldValue(entry, data, field);
        if (value.isEmpty())
            continue;
        // The description is set aside so that it comes before the other long texts wherever it
        // stands in the field list. The others keep their list order.
        if (!field.wide)
            cells.append(new CatalogViewRow(field.label, value));
        else if (field.key == QLatin1String("description"))
            description = value;
        else
            wide.append({field.label, value});
    }

    // Adding a widget to this layout makes it a child of the grid, which then deletes it.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(sectionGap(density));
    // With no cells m_grid stays null, and statGrid() reports that to callers.
    if (!cells.isEmpty()) {
        m_grid = new CatalogStatGrid(cells);
        m_grid->setObjectName(QStringLiteral("catalogStatGrid"));
        column->addWidget(m_grid);
    }
    if (!description.isEmpty()) {
        const MarkdownStyle style = density == Density::dialog ? MarkdownStyle{TypeRole::Body, 1.45}
                                                               : MarkdownStyle{TypeRole::Label, 1.5};
        m_description = new MarkdownishText(description, style);
        m_description->setObjectName(QStringLiteral("catalogDescription"));
        column->addWidget(m_description);
    }
    for (const auto& [label, value] : wide) {
        auto* row = new CatalogViewRow(label, value);
        row->setObjectName(QStringLiteral("catalogWideRow"));
        m_wideRows.append(row);
        column->addWidget(row);
    }
    // Entries kept by name only (the built-in backgrounds and conditions) say so, rather
    // than showing an empty box under their title.
    if (cells.isEmpty() && description.isEmpty() && wide.isEmpty()) {
        m_noFields = mutedText(QStringLiteral("No details are recorded for this entry."), TypeRole::Body,
                               QStringLiteral("catalogNoFields"));
        m_noFields->setWordWrap(true);
        column->addWidget(m_noFields);
    }
    // A policy made from two values starts with height-for-width off, so the flag has to be set
    // before it is applied.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize CatalogViewGrid::sizeHint() const
{
    return layout()->sizeHint();
}

int CatalogViewGrid::heightForWidth(int width) const
{
    // If nothing in the layout depends on the width, the height of its size hint is the answer for
    // any width.
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                         : layout()->totalSizeHint().height();
}

} // namespace rurevuru

#include "moc_catalog_view_grid.cpp"
