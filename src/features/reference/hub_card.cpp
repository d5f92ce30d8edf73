#include "features/reference/hub_card.h"

#include "theme/button_style.h"
#include "theme/icon_view.h"
#include "theme/muted_text.h"
#include "theme/spacing.h"
#include "theme/text_label.h"
#include "theme/type_role.h"
#include "widgets/app_button.h"
#include "widgets/app_card.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace rurevuru {

HubCard::HubCard(IconId icon, const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(space::md);
    auto* header = new QHBoxLayout;
    header->setSpacing(space::lg);
    m_icon = new IconView(icon, 18, &AppTokens::mutedForeground);
    header->addWidget(m_icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(space::xxs);
    m_title = new TextLabel;
    applyRole(m_title, TypeRole::Strong);
    m_title->setColorToken(&AppTokens::foreground);
    m_title->setText(title);
    m_subtitle = captionText(subtitle);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    header->addLayout(texts, 1);
    m_footer = new QHBoxLayout;
    m_footer->setSpacing(space::xs);
    header->addLayout(m_footer);
    column->addLayout(header);
    m_linkColumn = new QVBoxLayout;
    m_linkColumn->setSpacing(0);
    column->addLayout(m_linkColumn);
    auto* card = new AppCard(body);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
}

void HubCard::setIcon(IconId icon)
{
    m_icon->setIcon(icon);
}

void HubCard::setTitle(const QString& title)
{
    m_title->setText(title);
}

void HubCard::setSubtitle(const QString& subtitle)
{
    m_subtitle->setText(subtitle);
}

void HubCard::addFooterAction(QWidget* action)
{
    m_footer->addWidget(action, 0, Qt::AlignTop);
}

void HubCard::setLinks(const QList<HubLinkEntry>& links)
{
    for (qsizetype i = 0; i < links.size(); ++i) {
        if (i < m_links.size()) {
            m_links[i]->setEntry(links[i]);
            continue;
        }
        auto* link = new HubLink(links[i]);
        m_linkColumn->addWidget(link);
        m_links.append(link);
    }
    while (m_links.size() > links.size()) {
        HubLink* gone = m_links.takeLast();
        gone->hide();
        gone->deleteLater();
    }
}

QPushButton* ghostLink(const QString& text, const QString& name)
{
    return appButton(text, {.variant = ButtonVariant::Text, .size = ButtonSize::Small, .name = name});
}

QPushButton* outlineLink(const QString& name)
{
    return appButton(QStringLiteral("Add"), {.variant = ButtonVariant::Outlined,
                                             .size = ButtonSize::Small,
                                             .icon = IconId("plus"),
                                             .iconSize = 14,
                                             .name = name});
}

} // namespace rurevuru

#include "moc_hub_card.cpp"
