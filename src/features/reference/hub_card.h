#pragma once

#include "features/reference/hub_link.h"

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace rurevuru {

class IconView;
class TextLabel;

// A card of the reference hubs: the icon, the title over a muted subtitle and the footer
// actions at the right, then its link rows.
class HubCard : public QWidget
{
    Q_OBJECT

public:
    HubCard(IconId icon, const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    void setIcon(IconId icon);
    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    // The card takes the action over.
    void addFooterAction(QWidget* action);
    // Shows these links, reusing the rows already there.
    void setLinks(const QList<HubLinkEntry>& links);

    TextLabel* titleLabel() const { return m_title; }
    TextLabel* subtitleLabel() const { return m_subtitle; }
    const QList<HubLink*>& links() const { return m_links; }

private:
    IconView* m_icon;
    TextLabel* m_title;
    TextLabel* m_subtitle;
    QHBoxLayout* m_footer;
    QVBoxLayout* m_linkColumn;
    QList<HubLink*> m_links;
};

// A small text button of the hubs ("View all").
QPushButton* ghostLink(const QString& text, const QString& name);
// A small outlined "Add" with a plus.
QPushButton* outlineLink(const QString& name);

} // namespace rurevuru
