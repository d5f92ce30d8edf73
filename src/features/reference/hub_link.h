#pragma once

#include "theme/icons.h"
#include "widgets/painted_button.h"

#include <functional>

namespace rurevuru {

// What one link row of a hub card shows and does.
struct HubLinkEntry
{
    IconId icon;
    QString title;
    QString detail;
    // A starred entry: a filled star in the favourites' amber instead of the icon.
    bool favoriteIcon = false;
    std::function<void()> action;
    QString name;
};

// One link row of a hub card: the icon, the title over a muted second line, and a
// chevron; the whole row performs the action.
class HubLink : public PaintedButton
{
    Q_OBJECT

public:
    static constexpr int kIconSize = 16;

    explicit HubLink(const HubLinkEntry& entry, QWidget* parent = nullptr);

    // Takes another link's texts and action in place.
    void setEntry(const HubLinkEntry& entry);
    const HubLinkEntry& entry() const { return m_entry; }

    // Every row's height, whatever its texts.
    static int rowHeight();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HubLinkEntry m_entry;
};

} // namespace rurevuru
