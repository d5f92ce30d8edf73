#pragma once

#include <QList>
#include <QWidget>

namespace rurevuru {

class SheetColumnsLayout;

// Items in two equal columns from 560 wide (first, third, ... on the left), stacked in
// their order below that.
class TwoColGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kBreakpoint = 560;

    // Takes ownership of the items.
    explicit TwoColGrid(const QList<QWidget*>& children = {}, QWidget* parent = nullptr);

    void addItem(QWidget* child);
    SheetColumnsLayout* columns() const { return m_layout; }

private:
    SheetColumnsLayout* m_layout;
};

} // namespace rurevuru
