#pragma once

#include "data/documents/sidebar_layout.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace rurevuru {

class SidebarLayoutRow;
class StateContainer;

// The sidebar's arrangement, edited on a copy: order, the experimental group's children,
// shown entries and own names. The first edit starts an unsaved layout that the page shows
// instead of the stored one until "Save sidebar" or a confirmed "Reset default"; the live
// sidebar changes only then. Leaving the page drops the copy and the typed names.
class SidebarPage : public QWidget
{
    Q_OBJECT

public:
    explicit SidebarPage(StateContainer& container, QWidget* parent = nullptr);

    // The unsaved layout when there is one, else the stored layout.
    SidebarLayout layout() const;
    bool hasPendingLayout() const { return m_pending.has_value(); }
    // The row of an entry, top-level or child; null before its first showing.
    SidebarLayoutRow* rowFor(const QString& id) const { return m_rows.value(id); }
    // Top-level ids in the order their rows stand; while the page is still coming, only those
    // whose rows are made.
    const QStringList& shownOrder() const { return m_shownOrder; }
    // Whether every entry's row is made: the page makes the first screen's rows with itself and
    // the rest a few a turn, so that no turn makes, styles and lays out all of them.
    bool whole() const { return m_whole; }
    // The y of the line drawn where a dragged row would land, in the list's coordinates; -1 when no
    // drag is under way.
    int dropLineY() const { return m_dropLineY; }

    void selectAll(bool show);
    void save();
    void reset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // One top-level entry: its row and, for a group, the indented block of its children.
    struct Item
    {
        QWidget* box = nullptr;
        QWidget* children = nullptr;
        QVBoxLayout* childColumn = nullptr;
    };

    QWidget* buildList();
    SidebarLayoutRow* makeRow(const QString& id, bool topLevel);
    Item& itemFor(const QString& id);
    void placeChildren(const QString& group, const SidebarLayout& layout);
    void edit(const SidebarLayout& next);
    void render();
    void makeMoreRows();
    void chainRows();
    int dropIndexAt(int y) const;
    void endDrag();

    StateContainer& m_container;
    std::optional<SidebarLayout> m_pending;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_column = nullptr;
    QHash<QString, Item> m_items;
    QHash<QString, SidebarLayoutRow*> m_rows;
    QStringList m_shownOrder;
    QWidget* m_hideAll = nullptr;
    QWidget* m_save = nullptr;
    QWidget* m_reset = nullptr;
    // Rows' boxes made since Tab's order was last set, and the last control it reaches in rows.
    QList<QWidget*> m_newBoxes;
    QWidget* m_lastRowStop = nullptr;
    int m_rowsToMake = 0;
    bool m_whole = false;
    bool m_rowsQueued = false;
    int m_dragFrom = -1;
    int m_dropLineY = -1;
};

} // namespace rurevuru
