#pragma once

#include "ui/list_row_delegate.h"

#include <QListView>

namespace rurevuru {

// The view of a long list: one column of rows drawn by a ListRowDelegate (rows of varying
// height, text wrapping to the view's width), scrolled by the pixel with the page scroll
// bars, with hover and single selection. It draws rows and makes no widget per row, so a
// list of thousands costs no more to show than the rows on screen.
//
// The keyboard reaches every row: Up, Down, Home, End and the page keys move the current
// row (a list as tall as its rows scrolls the page it stands in), which shows a focus ring;
// Enter, Space, the Menu key (or Shift+F10) and Delete run what the delegate says the row
// offers.
class ListRowView : public QListView
{
    Q_OBJECT

public:
    explicit ListRowView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    ListRowDelegate* rowDelegate() const { return m_delegate; }
    // Replaces the delegate (a derived one for richer rows); the view takes it over.
    void setRowDelegate(ListRowDelegate* delegate);

    // For a short list inside a page that scrolls: the list shows every row, its height
    // following its rows at its width, and never scrolls itself.
    void setFitsAllRows();
    // Measures the rows again; a fitted list calls it after its rows changed.
    void refitHeight();

    // Whether the current row shows its focus ring while the list has focus: not once the
    // pointer took the focus or picked a row, until a key is pressed again.
    bool showsFocusRing() const { return !m_pointerFocus; }
    // Runs a row action on the current row as its key would; false when the row has none.
    bool triggerCurrent(RowAction action);

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();
    // The part of the viewport that shows on screen, inside every scroll area around it.
    QRect shownRect() const;
    void describeCurrent();
    // Moves the nearest scroll area around the list that can go sideways; false when none.
    bool scrollSideways(bool right);

    ListRowDelegate* m_delegate = nullptr;
    // The plain delegate the view starts with, until a page gives it its own.
    ListRowDelegate* m_plainDelegate = nullptr;
    bool m_fitsAllRows = false;
    // The width the height was last measured at, -1 when the rows changed since.
    int m_fittedWidth = -1;
    bool m_pointerFocus = false;
    // A key opened the row menu: the context menu event some platforms send for the same
    // key press, before or after it, must not open it again. Cleared when the key is let go
    // or the focus comes back from the menu.
    bool m_menuByKey = false;
};

} // namespace rurevuru
