/*
 * Walks Qt's focus chain through one part of a window and relinks the Tab stops found there behind
 * a given widget.
 */
#include "widgets/tab_chain.h"

#include <QWidget>

namespace rurevuru {

std::vector<QWidget*> tabStopsWithin(QWidget* root)
{
    std::vector<QWidget*> out;
    QWidget* next = root;
    // Bounded: a chain is only ever walked within the part.
    for (int step = 0; step < 100000 && (next == root || root->isAncestorOf(next)); ++step) {
        // A widget with a focus proxy is passed over, since its focus goes to the proxy.
        if ((next->focusPolicy() & Qt::TabFocus) && !next->focusProxy())
            out.push_back(next);
        next = next->nextInFocusChain();
        if (next == root)
            break;
    }
    return out;
}

QWidget* chainTabStops(QWidget* last, QWidget* part)
{
    for (QWidget* next : tabStopsWithin(part)) {
        if (last != nullptr)
            QWidget::setTabOrder(last, next);
        last = next;
    }
    return last;
}

} // namespace rurevuru
