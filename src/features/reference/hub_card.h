#pragma once

#include "features/reference/hub_link.h"

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace rurevuru {

class TextLabel;

// A card of the reference hubs: the icon, the title over a muted subtitle and the footer
// actions at the right, then its link rows. The card draws its own box and icon: a hub of
// many cards lays out and styles one widget a card for them rather than four.
class HubCard : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kIconSize = 18;

    // What decides a card's height before it is made.
    struct Action
    {
        QString text;
        bool icon = false;
    };
    struct Shape
    {
        QString subtitle;
        QList<Action> footer;
        int links = 0;
    };

    HubCard(IconId icon, const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    // The height a card of this shape takes at a width, as its layout gives it once made.
    static int heightFor(const Shape& shape, int width);

    void setIcon(IconId icon);
    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    // The card takes the action over.
    void addFooterAction(QWidget* action);
    // Shows these links, reusing the rows already there.
    void setLinks(const QList<HubLinkEntry>& links);

    TextLabel* titleLabel() const { return m_title; }
    TextLabel* subtitleLabel() const { return m_subtitle; }
    const QList<QWidget*>& footerActions() const { return m_actions; }
    const QList<HubLink*>& links() const { return m_links; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IconId m_icon;
    TextLabel* m_title;
    TextLabel* m_subtitle;
    QHBoxLayout* m_footer;
    QVBoxLayout* m_linkColumn;
    QList<QWidget*> m_actions;
    QList<HubLink*> m_links;
};

// A small text button of the hubs ("View all").
QPushButton* ghostLink(const QString& text, const QString& name);
// A small outlined "Add" with a plus.
QPushButton* outlineLink(const QString& name);

} // namespace rurevuru
