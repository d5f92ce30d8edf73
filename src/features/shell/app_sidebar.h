#pragma once

#include <QWidget>

#include <functional>

namespace rurevuru {

// The left navigation panel: 256 wide, or 48 when collapsed, in the sidebar colours with a
// border on its right. onToggle, when given, collapses or expands it.
class AppSidebar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 256;
    static constexpr int kCollapsedWidth = 48;

    explicit AppSidebar(bool collapsed, std::function<void()> onToggle = {}, QWidget* parent = nullptr);

    bool collapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_collapsed;
    std::function<void()> m_onToggle;
};

} // namespace rurevuru
