/*
 * Calls setVisible only where the part's own hidden flag differs from what is asked and the
 * parent's coming show would not do it.
 */
#include "widgets/part_visibility.h"

#include <QWidget>

namespace rurevuru {

void setPartShown(QWidget* part, bool shown)
{
    if (shown == !part->isHidden())
        return;
    const bool showsWithParent = !part->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
                                 part->parentWidget() != nullptr && !part->parentWidget()->isVisible();
    if (shown && showsWithParent)
        return;
    part->setVisible(shown);
}

} // namespace rurevuru
