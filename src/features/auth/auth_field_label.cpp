/*
 * Puts a field's label and an optional link in one row.
 */
#include "features/auth/auth_field_label.h"

#include "features/auth/auth_inline_link.h"
#include "theme/spacing.h"
#include "theme/text_label.h"

#include <QHBoxLayout>

namespace rurevuru {

AuthFieldLabel::AuthFieldLabel(const QString& text, AuthInlineLink* trailing, QWidget* parent)
    : QWidget(parent), m_text(new TextLabel(text, TextRole::TitleSmall, this)), m_trailing(trailing)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(space::md);
    // The stretch of 1 gives the text all spare width, which pushes the link to the right end.
    row->addWidget(m_text, 1);
    // Adding the link to the row makes this widget its parent, and so its owner.
    if (m_trailing != nullptr)
        row->addWidget(m_trailing, 0, Qt::AlignRight | Qt::AlignVCenter);
}

void AuthFieldLabel::setText(const QString& text)
{
    m_text->setText(text);
}

QString AuthFieldLabel::text() const
{
    return m_text->text();
}

} // namespace rurevuru

#include "moc_auth_field_label.cpp"
