/*
 * Builds the cells of a table row: a header text, a body text or given widget, and a strip of
 * buttons. Each constructor puts its content into a horizontal layout, which makes the cell its
 * parent, so the content is deleted with the cell. Header and body cells share the same margins,
 * which keeps a title in line with its values.
 */
#include "widgets/admin_table_cells.h"

#include "theme/text_label.h"

#include <QBoxLayout>

namespace rurevuru {

HeadCell::HeadCell(const QString& label, QWidget* parent)
    : QWidget(parent), m_label(new TextLabel(label, TextRole::BodyMedium))
{
    m_label->setTextFont(appFont(14, 500));
    m_label->setColorToken(&AppTokens::mutedForeground);
    m_label->setToolTipWhenCut(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(0);
    layout->addWidget(m_label);
}

BodyCell::BodyCell(const QString& text, QWidget* parent) : BodyCell(text, Options{}, parent) {}

BodyCell::BodyCell(const QString& text, const Options& options, QWidget* parent) : QWidget(parent)
{
    // A given child replaces the text: text, muted, emphasized and oneLine then have no effect.
    if (options.child) {
        m_content = options.child;
    } else {
        m_label = new TextLabel(text, TextRole::BodyMedium);
        m_label->setTextFont(appFont(14, options.emphasized ? 500 : 400));
        m_label->setColorToken(options.muted ? &AppTokens::mutedForeground : &AppTokens::foreground);
        m_label->setWordWrap(!options.oneLine);
        m_label->setMaxLines(options.oneLine ? 1 : kLines);
        m_label->setToolTipWhenCut(true);
        // The label takes the cell's height so that a cell in a taller row keeps its text at the top.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // A fresh policy has this flag off; without it a layout would not ask how tall the wrapped
        // text gets in a narrow column.
        policy.setHeightForWidth(true);
        m_label->setSizePolicy(policy);
        m_content = m_label;
    }
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(0);
    if (options.icon) {
        layout->addWidget(options.icon, 0, Qt::AlignVCenter);
        layout->addSpacing(6);
    }
    if (options.centered)
        layout->addWidget(m_content, 1, Qt::AlignVCenter);
    else
        layout->addWidget(m_content, 1);
}

RowActions::RowActions(const QList<QWidget*>& children, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 12, 6);
    layout->setSpacing(2);
    for (QWidget* child : children)
        layout->addWidget(child);
    // Takes the spare width, so the buttons stay packed together instead of spreading over a wide
    // column.
    layout->addStretch(1);
}

} // namespace rurevuru

#include "moc_admin_table_cells.cpp"
