#pragma once

#include "features/shell/breadcrumb_trail.h"
#include "state/watch.h"

#include <QAbstractButton>
#include <QList>
#include <QMetaObject>
#include <QWidget>

#include <vector>

class QHBoxLayout;
class QScrollArea;

namespace rurevuru {

class CrumbButton;
class IconView;
class StateContainer;

// The trail of the current location, shown as one row; a trail longer than its room ends in
// an ellipsis.
// It watches only the values the current path names (the campaign of a campaign page, the
// character of a sheet, ...), and updates its crumbs in place when one of them changes.
class Breadcrumbs : public QWidget
{
    Q_OBJECT

public:
    explicit Breadcrumbs(StateContainer& container, QWidget* parent = nullptr);

    void setLocation(const Location& location, bool compact);
    const QList<Crumb>& trail() const { return m_trail; }
    // The crumbs on screen, in order.
    QList<CrumbButton*> crumbButtons() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void watchNeeds();
    void refresh();
    void fit();
    BreadcrumbLookups lookups() const;

    StateContainer& m_container;
    Location m_location;
    bool m_compact = false;
    bool m_watching = false;
    bool m_shown = false;
    BreadcrumbNeeds m_needs;
    std::vector<WatchHandle> m_watches;
    std::vector<QMetaObject::Connection> m_connections;
    QList<Crumb> m_trail;
    QScrollArea* m_scroll;
    QHBoxLayout* m_row;
    QList<IconView*> m_chevrons;
    QList<CrumbButton*> m_buttons;
};

// One crumb: its label in the small body style, a link unless it is the last.
class CrumbButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit CrumbButton(QWidget* parent = nullptr);

    void setCrumb(const Crumb& crumb, bool last);
    const Crumb& crumb() const { return m_crumb; }
    bool isLast() const { return m_last; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont crumbFont() const;

    Crumb m_crumb;
    bool m_last = false;
};

} // namespace rurevuru
