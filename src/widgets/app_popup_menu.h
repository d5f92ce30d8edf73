#pragma once

#include "theme/icons.h"
#include "widgets/overlay_host.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

class QPainter;
class QScrollArea;

namespace rurevuru {

struct AppTokens;

// A plain menu entry: optional icon and a one-line label.
struct MenuRow
{
    QString label;
    IconId icon;
    bool emphasized = false;

    void paint(QPainter& painter, const QRectF& box, const AppTokens& tokens) const;
    qreal naturalWidth() const;
};

// An entry of a choice list: a 16-pixel slot for the check mark, then the label.
struct SelectMenuRow
{
    QString label;
    bool selected = false;
    bool enabled = true;

    void paint(QPainter& painter, const QRectF& box, const AppTokens& tokens) const;
    qreal naturalWidth() const;
};

// One entry of a pop-up menu as the menu lays it out.
struct AppMenuEntry
{
    enum class Kind { Plain, Select, Divider };
    Kind kind = Kind::Plain;
    QString label;
    IconId icon;
    bool emphasized = false;
    bool selected = false;
    bool enabled = true;
    int height = 36;

    static AppMenuEntry plain(const QString& label, IconId icon = {}, bool emphasized = false,
                              int height = 36);
    static AppMenuEntry select(const QString& label, bool selected, bool enabled = true, int height = 32);
    static AppMenuEntry divider();

    bool choosable() const { return kind != Kind::Divider && enabled; }
};

struct AppPopupMenuOptions
{
    int width = 0;     // exact width when above 0
    int minWidth = 0;  // otherwise at least this wide ...
    int maxWidth = 0;  // ... and at most this wide (0: no limit besides the window)
    int maxHeight = 0; // more entries scroll (0: no limit besides the window)
    int gap = 4;       // below the anchor's bottom edge
};

class AppMenuList;

// A pop-up menu under an anchor, shown as an overlay inside the anchor's window: popover
// surface, elevation 6, corner radius 8. It closes on a choice, a click outside or Escape.
class AppPopupMenu : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRadius = 8;
    static constexpr int kPadding = 4;
    static constexpr qreal kElevation = 6;

    // onClosed is called for every close, then onChosen with the chosen entry's index when
    // an entry was chosen. The menu closes when the anchor is destroyed, and neither is
    // called once the anchor is gone.
    static AppPopupMenu* open(QWidget* anchor, const QList<AppMenuEntry>& entries,
                              const AppPopupMenuOptions& options, std::function<void(int)> onChosen,
                              std::function<void()> onClosed = {});

    const QList<AppMenuEntry>& entries() const { return m_entries; }
    OverlayLayer* layer() const { return m_layer; }
    // The entry's rectangle in the menu's coordinates (before scrolling).
    QRect entryRect(int index) const;
    int highlighted() const;
    void choose(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    AppPopupMenu(const QList<AppMenuEntry>& entries, const AppPopupMenuOptions& options);
    QRect placementIn(const QSize& window, const QRect& anchor) const;
    int contentHeight() const;
    int naturalWidth() const;

    QList<AppMenuEntry> m_entries;
    AppPopupMenuOptions m_options;
    QScrollArea* m_scroll;
    AppMenuList* m_list;
    QWidget* m_outline;
    QPointer<OverlayLayer> m_layer;
    int m_chosen = -1;
};

// A choice menu: one 32-high entry per value, the current one with a check mark. onChosen
// receives the chosen index after the menu has closed.
AppPopupMenu* showChoiceMenu(QWidget* anchor, const QStringList& labels, int current,
                             std::function<void(int)> onChosen, const AppPopupMenuOptions& options = {});

} // namespace rurevuru
