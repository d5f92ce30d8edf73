/*
 * A card that stacks a title, a description and one given child widget on a painted rounded
 * surface. The layout places the texts and the child, while the outline is a separate widget
 * outside the layout that is fitted again on each resize.
 */
#include "features/characters/list/list_section_card.h"

#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "theme/type_role.h"
#include "widgets/rounded_outline.h"

#include <QPaintEvent>
#include <QVBoxLayout>

namespace rurevuru::characterlist {

SectionCard::SectionCard(const QString& title, const QString& description, QWidget* child, QWidget* parent)
    : QWidget(parent), m_title(new TextLabel(title, TextRole::TitleMedium)),
      m_description(new TextLabel(description, TextRole::BodyMedium)), m_child(child)
{
    applyRole(m_title, TypeRole::Title);
    m_title->setColorToken(&AppTokens::cardForeground);
    applyRole(m_description, TypeRole::Body);
    m_description->setColorToken(&AppTokens::mutedForeground);
    m_description->setWordWrap(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Only the header has margins here; the column has none, so the child reaches the card's
    // edges.
    auto* header = new QVBoxLayout();
    header->setContentsMargins(space::xl, space::xl, space::xl, space::xl);
    header->setSpacing(space::sm);
    header->addWidget(m_title);
    header->addWidget(m_description);
    column->addLayout(header);
    column->addWidget(m_child);
    // Made last, so it is stacked above the header and the child, which would otherwise cover the
    // border where they touch it.
    m_outline = new RoundedOutline(kRadius, &AppTokens::border, this);
}

void SectionCard::setDescription(const QString& description)
{
    m_description->setText(description);
}

void SectionCard::paintEvent(QPaintEvent* event)
{
    paintRoundedSurface(this, kRadius, tokensFor(this).card, event->rect());
}

void SectionCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_outline->cover();
}

} // namespace rurevuru::characterlist

#include "moc_list_section_card.cpp"
