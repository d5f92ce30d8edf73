/*
 * Builds a row widget without a parent that holds the given buttons in list order; the caller has
 * to place or delete it.
 */
#include "features/docs/docs_cta_row.h"

#include "theme/spacing.h"
#include "widgets/wrap_layout.h"

#include <QWidget>

namespace rurevuru {

QWidget* docsCtaRow(const QList<QWidget*>& buttons)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("docsCtaRow"));
    auto* wrap = new WrapLayout(row, space::md, space::md);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (QWidget* button : buttons)
        wrap->addWidget(button);
    return row;
}

} // namespace rurevuru
