#pragma once

#include "data/store/models.h"
#include "ui/list_row_delegate.h"
#include "ui/live_list_model.h"

#include <QSet>
#include <QWidget>

#include <functional>
#include <vector>

class QStackedLayout;

namespace rurevuru {

class ListRowView;
class TextLabel;

// One entry of the reference list and whether it is starred.
struct CatalogListRow
{
    CatalogEntry entry;
    bool favored = false;

    bool operator==(const CatalogListRow& other) const
    {
        return favored == other.favored && entry.uuid == other.entry.uuid && entry.name == other.entry.name &&
               entry.kind == other.entry.kind && entry.source == other.entry.source &&
               entry.isHomebrew == other.entry.isHomebrew;
    }
};

// Paints a list entry as a card: the star, the name over "kind · source" (and
// " · homebrew"), and an "HB" pill at the right of homebrew entries.
class CatalogListDelegate : public ListRowDelegate
{
    Q_OBJECT

public:
    static constexpr int kStarBox = 32;
    static constexpr int kGap = 12;

    explicit CatalogListDelegate(const LiveListModel<CatalogListRow>& model, QObject* parent = nullptr);

    static QRect contentRect(const QRect& rowRect);
    static QRect starRect(const QRect& rowRect);
    static QString detailText(const CatalogEntry& entry);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    QList<RowButton> rowButtons(const QModelIndex& index, const QRect& rowRect) const override;
    void trigger(const QModelIndex& index, RowAction action, const QRect& at) override;

signals:
    void starClicked(const QString& uuid);

protected:
    int contentHeight(const QModelIndex& index, int width) const override;
    void paintContent(QPainter& painter, const QRect& rect, const QModelIndex& index,
                      const RowColors& colors) const override;

private:
    const CatalogListRow& rowAt(const QModelIndex& index) const { return m_model.item(index.row()); }

    const LiveListModel<CatalogListRow>& m_model;
    mutable QColor m_favoriteTone;
};

// The reference list: a card per entry, or "No catalog entries". Painted, so a list of
// thousands makes no widget per entry.
class CatalogList : public QWidget
{
    Q_OBJECT

public:
    using FavoriteToggle = std::function<void(const QString& uuid, bool favored)>;

    explicit CatalogList(FavoriteToggle toggle, QWidget* parent = nullptr);

    void update(const std::vector<CatalogEntry>& rows, const QSet<QString>& favorites);

    ListRowView* list() const { return m_list; }
    const LiveListModel<CatalogListRow>& shown() const { return m_model; }
    TextLabel* emptyLabel() const { return m_empty; }
    // Where an entry's row is, in the list's viewport; empty when not shown.
    QRect rowRect(const QString& uuid) const;

private:
    FavoriteToggle m_toggle;
    LiveListModel<CatalogListRow> m_model;
    QStackedLayout* m_faces;
    ListRowView* m_list;
    TextLabel* m_empty;
};

} // namespace rurevuru
