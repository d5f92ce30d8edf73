#pragma once

#include <QWidget>

class QVBoxLayout;

namespace rurevuru {

class SheetColumnsLayout;

namespace creator {

// The creator's two columns: side by side in equal halves, 16 apart, once the width it is
// given reaches 520; below that the left column stands above the right one, 14 apart.
// Controls inside a column stand 14 apart.
class TwoCol : public QWidget
{
public:
    static constexpr int kBreakpoint = 520;
    static constexpr int kGap = 14;

    explicit TwoCol(QWidget* parent = nullptr);

    void addLeft(QWidget* widget);
    void addRight(QWidget* widget);
    bool isSideBySide() const;
    SheetColumnsLayout* columns() const { return m_layout; }

private:
    SheetColumnsLayout* m_layout;
    QVBoxLayout* m_left;
    QVBoxLayout* m_right;
};

} // namespace creator
} // namespace rurevuru
