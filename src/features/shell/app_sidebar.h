#pragma once

#include "features/shell/sidebar_nav_model.h"

#include <QWidget>

#include <functional>

class QScrollArea;
class QVariantAnimation;

namespace rurevuru {

class NavRowList;
class ProfileFooter;
class SidebarBrand;
class StateContainer;

// The left navigation column: the brand, the user's arrangement of links in a scrolling
// list, and the profile footer. 256 wide, or 48 when collapsed, the change animated over
// 180 ms; the content takes its narrow form from the width it actually has (below 160), so
// it switches form part-way through the animation. Everything shown is derived on each
// rebuild from the location and the watched values.
class AppSidebar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 256;
    static constexpr int kCollapsedWidth = 48;
    static constexpr int kNarrowBelow = 160;
    static constexpr int kAnimationMs = 180;

    // onToggle: the collapse toggle of the wide frame; none in the narrow frame's drawer.
    AppSidebar(StateContainer& container, bool collapsed, std::function<void()> onToggle = {},
               QWidget* parent = nullptr);

    bool collapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);
    // The form of the content, from the width it has now.
    bool isNarrow() const { return m_narrow; }

    NavRowList* list() const { return m_list; }
    ProfileFooter* footer() const { return m_footer; }
    // The inputs of the latest rebuild.
    const NavInputs& inputs() const { return m_inputs; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void createCharacter();

    StateContainer& m_container;
    bool m_collapsed;
    bool m_narrow = false;
    std::function<void()> m_onToggle;
    SidebarBrand* m_brand;
    QScrollArea* m_scroll;
    NavRowList* m_list;
    ProfileFooter* m_footer;
    QVariantAnimation* m_width;
    NavInputs m_inputs;
    CatalogTreeMemo m_trees;
};

} // namespace rurevuru
