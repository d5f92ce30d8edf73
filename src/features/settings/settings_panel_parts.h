#pragma once

class QWidget;

namespace rurevuru {

// A settings panel too large to make, style and lay out in one turn: it makes its first part
// with itself and each later part when asked; the frame puts each in the settings column below
// the ones before (or lets the panel place it inside itself), styles it and shows it a turn or
// two later, and drops it with the panel. What the user set in a part already shown stays as
// it is while the others come.
class SettingsPanelParts
{
public:
    virtual ~SettingsPanelParts() = default;
    // Makes the next part, without a parent, and returns it; null once the panel is whole.
    virtual QWidget* makeNextPart() = 0;
    // Whether the panel puts its parts inside itself (placePart) rather than leaving them to
    // the frame, which stands them in the column below it, in Tab's order after it.
    virtual bool placesPartsInside() const { return false; }
    // Puts a part just made, hidden, where it belongs inside the panel and its controls into
    // Tab's order after the panel's before them.
    virtual void placePart(QWidget* part) { (void)part; }
};

} // namespace rurevuru
