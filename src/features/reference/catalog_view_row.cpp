/*
 * Stacks an upper-case, muted label above its value, which is drawn as marked-up text. Both are
 * created with the row and set up once in the constructor.
 */
#include "features/reference/catalog_view_row.h"

#include "features/reference/markdownish_text.h"
#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"

#include <QVBoxLayout>

namespace rurevuru {

CatalogViewRow::CatalogViewRow(const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent), m_label(new TextLabel(label, TextRole::LabelSmall)),
      m_value(new MarkdownishText(value, MarkdownStyle{TypeRole::Label, 1.45}))
{
    // Set between two text roles, at the size its design gives it.
    m_label->setTextFont(appFont(11.2, 600, 0.64));
    m_label->setLineHeight(1.3);
    m_label->setUpperCase(true);
    m_label->setColorToken(&AppTokens::mutedForeground);
    // A label too long for a narrow cell breaks onto more lines.
    m_label->setWordWrap(true);
    m_label->setObjectName(QStringLiteral("catalogViewRowLabel"));
    m_value->setObjectName(QStringLiteral("catalogViewRowValue"));
    // The label and the value were made without a parent; adding them to this layout makes them
    // children of the row, which then deletes them.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::xs);
    column->addWidget(m_label);
    column->addWidget(m_value);
}

QSize CatalogViewRow::sizeHint() const
{
    return layout()->sizeHint();
}

} // namespace rurevuru

#include "moc_catalog_view_row.cpp"
