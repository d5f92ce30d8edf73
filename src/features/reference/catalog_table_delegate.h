#pragma once

#include "data/store/models.h"
#include "ui/list_row_delegate.h"
#include "ui/live_list_model.h"

#include <QList>
#include <QStringList>

namespace rurevuru {

// One shown row of the catalog table: the entry, its star and the texts of its shown
// columns.
struct CatalogTableRow
{
    CatalogEntry entry;
    bool favored = false;
    QStringList cells;

    bool operator==(const CatalogTableRow& other) const
    {
        return favored == other.favored && cells == other.cells && entry.uuid == other.entry.uuid &&
               entry.name == other.entry.name && entry.kind == other.entry.kind &&
               entry.isHomebrew == other.entry.isHomebrew;
    }
};

// Where the columns of the catalog table lie inside a row's content: the name and each
// data column share the width (1.2 each, 2.4 for a last "description"), then the actions.
struct CatalogTableGeometry
{
    static constexpr int kGap = 16;
    // The least width of one share: a name, an attack line or a school still reads in it.
    static constexpr int kShareMinimum = 120;
    static constexpr int kButton = 32;
    static constexpr int kButtonGap = 2;
    static constexpr int kActions = 2 * kButton + kButtonGap;

    QList<int> starts; // the name first, then each data column
    QList<int> widths;
    int actions = 0;
    // How many data columns show; those after them left the row and are 0 wide.
    int shownColumns = 0;

    // A row too narrow for every column at its least share leaves out data columns, the
    // last first: each kind lists its columns most telling first, and the description, the
    // longest, last. The name always shows.
    static CatalogTableGeometry of(int contentWidth, int dataColumns, bool lastIsDescription);
    // The narrowest content the given columns fit in at their least share.
    static int minimumContentWidth(int dataColumns, bool lastIsDescription);
};

// Paints the rows of the catalog table: the name (which opens the entry), the cells, muted,
// "—" for an empty one, the star and the menu's three dots. One line per row, so a page of
// rows lays out without measuring text.
class CatalogTableDelegate : public ListRowDelegate
{
    Q_OBJECT

public:
    explicit CatalogTableDelegate(const LiveListModel<CatalogTableRow>& model, QObject* parent = nullptr);

    // labels: the data columns' titles, which a row's tooltip names what it left out by.
    void setLayout(int dataColumns, bool lastIsDescription, const QStringList& labels = {});

    static QRect contentRect(const QRect& rowRect);
    QRect nameRect(const QRect& rowRect, const QModelIndex& index) const;
    QRect starRect(const QRect& rowRect) const;
    QRect menuRect(const QRect& rowRect) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    QList<RowButton> rowButtons(const QModelIndex& index, const QRect& rowRect) const override;
    bool offers(const QModelIndex& index, const QRect& rowRect, RowAction action) const override;
    void trigger(const QModelIndex& index, RowAction action, const QRect& at) override;

signals:
    void nameClicked(const QString& uuid);
    void starClicked(const QString& uuid);
    // rect: the menu button in the view's viewport.
    void menuClicked(const QString& uuid, const QRect& rect);

protected:
    int contentHeight(const QModelIndex& index, int width) const override;
    void paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                      const RowColors& colors) const override;

private:
    CatalogTableGeometry geometry(int contentWidth) const;
    const CatalogTableRow& rowAt(const QModelIndex& index) const { return m_model.item(index.row()); }

    const LiveListModel<CatalogTableRow>& m_model;
    int m_dataColumns = 0;
    bool m_lastIsDescription = false;
    QStringList m_labels;
    mutable QColor m_favoriteTone;
};

} // namespace rurevuru
