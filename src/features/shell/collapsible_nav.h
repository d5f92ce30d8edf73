#pragma once

#include "features/shell/sidebar_nav_model.h"

#include <QWidget>

#include <functional>

namespace rurevuru {

class NavLink;
class NavRowList;

// A header row over child rows. It opens by itself whenever it is given while active, and
// only a tap on its header closes it; in the collapsed form it shows the header alone, and
// a tap on it goes to the group's route.
class CollapsibleNav : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kIndent = 16;

    explicit CollapsibleNav(std::function<void()> onCreate, QWidget* parent = nullptr);

    void setRow(const NavRow& row);
    bool isOpen() const { return m_open; }
    NavLink* header() const { return m_header; }
    NavRowList* children() const { return m_children; }

private:
    void tapHeader();
    void refresh();

    NavRow m_row;
    bool m_open = false;
    NavLink* m_header;
    NavRowList* m_children;
};

} // namespace rurevuru
