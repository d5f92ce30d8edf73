#pragma once

#include <QList>
#include <QWidget>

namespace rurevuru {

class SheetColumnsLayout;

// The fields of an edit form in two equal columns from 720 wide (first, third, ... on the
// left), 14 apart within a column; one column in their order below that.
class CreateGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kBreakpoint = 720;
    static constexpr int kFieldGap = 14;

    // Takes ownership of the fields.
    explicit CreateGrid(const QList<QWidget*>& children, QWidget* parent = nullptr);
    SheetColumnsLayout* columns() const { return m_layout; }

private:
    SheetColumnsLayout* m_layout;
};

} // namespace rurevuru
