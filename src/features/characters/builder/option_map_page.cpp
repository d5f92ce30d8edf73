#include "features/characters/builder/option_map_page.h"

#include "theme/spacing.h"
#include "theme/theme_controller.h"
#include "widgets/page_scroll_bar.h"

#include <QBoxLayout>
#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace rurevuru::builder {

namespace {

// Sizes its content itself: the view's width, and the view's height unless the content
// needs more. A resizable scroll area would give a content whose height depends on its
// width the height it would like, and the map's share would grow with the map's wishes.
class LeastHeightScrollArea final : public QScrollArea
{
public:
    LeastHeightScrollArea()
    {
        setWidgetResizable(false);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

protected:
    // Also called for the view's own resizes, as when the scroll bar comes or goes.
    void resizeEvent(QResizeEvent* event) override
    {
        QScrollArea::resizeEvent(event);
        fitContent();
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            fitContent();
        return QScrollArea::eventFilter(watched, event);
    }

private:
    void fitContent()
    {
        QWidget* content = widget();
        if (content == nullptr || content->layout() == nullptr)
            return;
        const QLayout* layout = content->layout();
        const int width = viewport()->width();
        // A column of parts whose height follows their width lays each out at that height,
        // never less, so that is the least the content can take.
        const int least = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                      : layout->totalMinimumSize().height();
        content->resize(width, std::max(viewport()->height(), least));
    }
};

} // namespace

int columnMapHeight(const QWidget* page, const QWidget* header, const QMargins& margins, int spacing)
{
    const int width = page->width() - margins.left() - margins.right();
    const int headerHeight =
        header->hasHeightForWidth() ? header->heightForWidth(width) : header->sizeHint().height();
    const int room = page->height() - margins.top() - margins.bottom() - headerHeight - spacing;
    return std::max(kColumnMapHeight, room);
}

namespace {

// In the narrow column the map and the panel share what the page adds to their least
// heights in these parts.
constexpr int kMapShare = 5;
constexpr int kPanelShare = 4;

void fitColumnHeights(const MapAndPanel& parts)
{
    const int map = columnMapHeight(parts.page, parts.header, parts.margins, space::lg);
    parts.mapCard->setMinimumHeight(map);
    parts.panel->setMinimumHeight(
        std::max(parts.panel->minimumSizeHint().height(), map * kPanelShare / kMapShare));
}

} // namespace

bool placeMapAndPanel(const MapAndPanel& parts, bool wasBeside)
{
    const int body = parts.page->width() - 2 * space::xl;
    const bool beside = body >= (isMobileLayout(parts.page) ? kPanelRowWidth : kDesktopPanelRowWidth);
    if (!beside)
        fitColumnHeights(parts);
    if (beside == wasBeside)
        return beside;
    parts.body->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    parts.body->setStretchFactor(parts.mapCard, beside ? 1 : kMapShare);
    parts.body->setStretchFactor(parts.panel, beside ? 0 : kPanelShare);
    // In the column the two share the height by their stretch alone, not by what they would
    // like; a column too short for both scrolls the page rather than squeeze the map.
    const QSizePolicy::Policy vertical = beside ? QSizePolicy::Preferred : QSizePolicy::Ignored;
    parts.mapCard->setSizePolicy(QSizePolicy::Preferred, vertical);
    parts.panel->setSizePolicy(QSizePolicy::Preferred, vertical);
    if (beside) {
        parts.mapCard->setMinimumHeight(0);
        parts.panel->setFixedWidth(kPanelWidth);
        parts.panel->setMinimumHeight(0);
    } else {
        parts.panel->setMinimumWidth(0);
        parts.panel->setMaximumWidth(QWIDGETSIZE_MAX);
        fitColumnHeights(parts);
    }
    return beside;
}

QVBoxLayout* scrollingPageLayout(QWidget* page)
{
    auto* scroll = new LeastHeightScrollArea;
    scroll->setObjectName(QStringLiteral("optionMapPageScroll"));
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("optionMapPageContent"));
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    usePageScrollBars(scroll);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    return column;
}

} // namespace rurevuru::builder
