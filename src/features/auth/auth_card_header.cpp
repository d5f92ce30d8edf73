/*
 * Stacks a wrapping title over a wrapping muted subtitle, with all styling done once in the
 * constructor so that later text changes need none.
 */
#include "features/auth/auth_card_header.h"

#include "features/auth/auth_form_layout.h"
#include "theme/app_theme.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"

#include <QVBoxLayout>

namespace rurevuru {

AuthCardHeader::AuthCardHeader(const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent), m_title(new TextLabel(title, TextRole::TitleLarge, this)),
      m_subtitle(new TextLabel(subtitle, TextRole::BodyMedium, this))
{
    // Set between two text roles, at the size its design gives it.
    m_title->setTextFont(appFont(17, 600));
    m_title->setLineHeight(1.3);
    m_title->setWordWrap(true);
    m_subtitle->setColorToken(&AppTokens::mutedForeground);
    m_subtitle->setLineHeight(1.43);
    m_subtitle->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    // Layouts otherwise take default margins from the style, which would push the texts in from
    // the edges of the card's other rows.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(space::xs);
    layout->addWidget(m_title);
    layout->addWidget(m_subtitle);
}

// Replaces only the words; fonts, line heights and the subtitle's colour stay as constructed.
void AuthCardHeader::setTexts(const QString& title, const QString& subtitle)
{
    m_title->setText(title);
    m_subtitle->setText(subtitle);
}

} // namespace rurevuru

#include "moc_auth_card_header.cpp"
