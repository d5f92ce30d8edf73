#pragma once

#include <QStringList>
#include <QWidget>

#include <optional>

namespace rurevuru {

class ArrangeSectionsList;
class StateContainer;

// The order of the character sheet's sections, edited on a copy: the first move starts an
// unsaved order that the page shows instead of the stored one until "Save layout" or a
// confirmed "Reset default". Leaving the page drops it.
class SheetLayoutPage : public QWidget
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

private:
    void render();

    StateContainer& m_container;
    ArrangeSectionsList* m_list = nullptr;
    std::optional<QStringList> m_pending;
};

} // namespace rurevuru
