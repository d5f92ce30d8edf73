#pragma once

#include "features/reference/catalog_view_fields.h"

#include <QList>
#include <QWidget>

#include <vector>

namespace rurevuru {

class CatalogStatGrid;
class CatalogViewRow;
class MarkdownishText;
class TextLabel;

// The fields of an entry: the short ones in a CatalogStatGrid, then the description as
// text, then every other long field as a labelled row, or a line saying the entry has none.
// The dialog sets them closer than the page, and its description in a lighter text.
class CatalogViewGrid : public QWidget
{
    Q_OBJECT

public:
    enum class Density { dialog, page };

    CatalogViewGrid(const CatalogEntry& entry, const std::vector<CatalogViewField>& fields, Density density,
                    QWidget* parent = nullptr);

    // The height follows the width the box is given; its preferred size is only a hint of
    // its width, so that a long text is never laid out for a width it does not get.
    QSize sizeHint() const override;
    // Always answered, so a dialog or a card measuring the grid never reads "no height".
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // The gap between the grid, the description and the long rows.
    static int sectionGap(Density density) { return density == Density::dialog ? 14 : 16; }

    // Null when no short field has a value.
    CatalogStatGrid* statGrid() const { return m_grid; }
    // Null when there is no description.
    MarkdownishText* description() const { return m_description; }
    const QList<CatalogViewRow*>& wideRows() const { return m_wideRows; }
    // The line that says so when the entry has no field to show; null otherwise.
    TextLabel* noFields() const { return m_noFields; }

private:
    CatalogStatGrid* m_grid = nullptr;
    MarkdownishText* m_description = nullptr;
    QList<CatalogViewRow*> m_wideRows;
    TextLabel* m_noFields = nullptr;
};

} // namespace rurevuru
