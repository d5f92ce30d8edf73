#pragma once

#include "features/settings/settings_panel_parts.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace rurevuru {

class ArrangeSectionsList;
class StateContainer;

// The order of the character sheet's sections, edited on a copy: the first move starts an
// unsaved order that the page shows instead of the stored one until "Save layout" or a
// confirmed "Reset default". Leaving the page drops it. The list comes with its first rows;
// the others join it a block at a time as the panel's later parts, above the buttons.
class SheetLayoutPage : public QWidget, public SettingsPanelParts
{
    Q_OBJECT

public:
    explicit SheetLayoutPage(StateContainer& container, QWidget* parent = nullptr);

    // The unsaved order when there is one, else the stored order.
    QStringList order() const;
    bool hasPendingOrder() const { return m_pending.has_value(); }
    ArrangeSectionsList* list() const { return m_list; }

    void save();
    void reset();

    QWidget* makeNextPart() override;
    bool placesPartsInside() const override { return true; }
    void placePart(QWidget* part) override;

private:
    void render();

    StateContainer& m_container;
    ArrangeSectionsList* m_list = nullptr;
    QWidget* m_save = nullptr;
    QWidget* m_reset = nullptr;
    // The last control Tab reaches in the rows made so far.
    QPointer<QWidget> m_lastRowStop;
    std::optional<QStringList> m_pending;
};

} // namespace rurevuru
