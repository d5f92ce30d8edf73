#pragma once

#include "support/ui/widget_driver.h"
#include "theme/text_label.h"

#include <QEvent>
#include <QObject>
#include <QRect>
#include <QWidget>

#include <map>
#include <optional>

namespace rurevuru::test {

// Where each label of a page that shows with it stands, and how large it is.
inline std::map<TextLabel*, QRect> labelPlaces(QWidget* page)
{
    std::map<TextLabel*, QRect> places;
    for (TextLabel* label : page->findChildren<TextLabel*>()) {
        if (label->isVisibleTo(page))
            places[label] = QRect(label->mapTo(page, QPoint()), label->size());
    }
    return places;
}

// Puts the focus on the first control of the page a visit is about to leave (the control a
// user clicked); the control, or null when the page has none.
inline QWidget* focusFirstControl(QWidget* page)
{
    for (QWidget* each : page->findChildren<QWidget*>()) {
        if ((each->focusPolicy() & Qt::TabFocus) && each->isVisible() && each->isEnabled()) {
            each->setFocus();
            return waitUntil([each] { return each->hasFocus(); }) ? each : nullptr;
        }
    }
    return nullptr;
}

// The labels' places as a page's first frame paints them: the first paint of `content` while
// the page shows (a paint out of sight is a layout made ahead).
class FirstFrame : public QObject
{
public:
    FirstFrame(QWidget* page, QWidget* content) : m_page(page) { content->installEventFilter(this); }

    std::optional<std::map<TextLabel*, QRect>> places;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_page->isVisible() && !places)
            places = labelPlaces(m_page);
        return false;
    }

private:
    QWidget* m_page;
};

} // namespace rurevuru::test
