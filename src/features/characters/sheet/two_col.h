#pragma once

#include <QWidget>

namespace rurevuru {

class SheetColumnsLayout;

// Two section cards side by side in equal columns from 720 wide, stacked below that.
class TwoCol : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kBreakpoint = 720;

    // Takes ownership of both.
    TwoCol(QWidget* left, QWidget* right, QWidget* parent = nullptr);

    SheetColumnsLayout* columns() const { return m_layout; }

private:
    SheetColumnsLayout* m_layout;
};

} // namespace rurevuru
