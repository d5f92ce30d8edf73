#pragma once

#include "features/shell/sidebar_nav_model.h"
#include "widgets/keyed_row_list.h"

#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace rurevuru {

// A column of sidebar rows that follows the rows it is given, in place: a row is made once
// per key and updated after that, so an open group stays open and a focused row keeps the
// focus across every rebuild.
class NavRowList : public QWidget
{
    Q_OBJECT

public:
    // onCreate: what the "New character" row does.
    explicit NavRowList(std::function<void()> onCreate, QWidget* parent = nullptr);

    void setRows(const std::vector<NavRow>& rows);
    // The widget showing the row of this key, or null.
    QWidget* rowWidget(const QString& key) const { return m_rows->rowFor(key); }
    QList<QWidget*> rowWidgets() const { return m_rows->rows(); }

private:
    QWidget* make(const NavRow& row);
    void update(QWidget* widget, const NavRow& row);

    std::function<void()> m_onCreate;
    QVBoxLayout* m_column;
    std::unique_ptr<KeyedRowList<NavRow>> m_rows;
};

} // namespace rurevuru
