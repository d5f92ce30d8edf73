/*
 * Stacks the parts in one column, built once in the constructor; each optional part brings its own
 * gap, so a part left out leaves no stray space.
 */
#include "widgets/admin_empty.h"

#include "theme/icon_view.h"
#include "theme/text_label.h"

#include <QBoxLayout>

namespace rurevuru {

AdminEmpty::AdminEmpty(IconId icon, const QString& title, const QString& message, QWidget* action,
                       QWidget* parent)
    : QWidget(parent), m_action(action)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 40, 16, 40);
    // Gaps are added by hand below: with an icon but no title, the message sits 16 pixels under
    // the icon.
    column->setSpacing(0);
    if (!icon.isNull()) {
        column->addWidget(new IconView(icon, 32, &AppTokens::mutedForeground), 0, Qt::AlignHCenter);
        column->addSpacing(16);
    }
    // An empty title makes no label, so titleLabel() then returns null.
    if (!title.isEmpty()) {
        m_title = new TextLabel(title, TextRole::TitleMedium);
        m_title->setTextFont(appFont(16, 600, -0.28));
        m_title->setWordWrap(true);
        m_title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        column->addWidget(m_title);
        column->addSpacing(8);
    }
    m_message = new TextLabel(message, TextRole::BodyMedium);
    m_message->setColorToken(&AppTokens::mutedForeground);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(m_message);
    if (m_action) {
        column->addSpacing(16);
        // The alignment keeps the action at its preferred width instead of stretching it across
        // the column.
        column->addWidget(m_action, 0, Qt::AlignHCenter);
    }
}

} // namespace rurevuru

#include "moc_admin_empty.cpp"
