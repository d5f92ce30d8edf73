#pragma once

#include "features/characters/creator/creator_controls.h"

#include <QWidget>

namespace rurevuru {

class AppSelect;
class AppTextField;
class CharacterCreatorScreenState;

namespace creator {

class SourcePills;
class TwoCol;

// Step 1: name, player, level, class, race, subrace, background and alignment, and the
// filter of the reference lists the pickers offer.
class BasicsStep : public QWidget
{
    Q_OBJECT

public:
    explicit BasicsStep(CharacterCreatorScreenState& state, QWidget* parent = nullptr);

    // Brings every control in line with the form, in place.
    void refresh();
    // Offers the pickers' lists again, after the catalog or the filter changed.
    void refreshLists();
    TwoCol* columns() const { return m_columns; }

signals:
    // The form changed; the dialog refreshes.
    void edited();

private:
    void buildLeft();
    void buildRight();
    void connectPicker(AppSelect* select, const std::function<void(const QString&)>& apply);

    CharacterCreatorScreenState& m_state;
    SourcePills* m_sources;
    TwoCol* m_columns;
    AppTextField* m_name = nullptr;
    AppTextField* m_player = nullptr;
    AppTextField* m_level = nullptr;
    AppSelect* m_suggest = nullptr;
    NamePicker m_class{nullptr};
    NamePicker m_race{nullptr};
    NamePicker m_background{nullptr};
    NamePicker m_subrace{nullptr};
    NamePicker m_alignment{nullptr};
    // The subraces the subrace picker offers after its "None".
    QStringList m_subraceNames;
    bool m_refreshing = false;
};

} // namespace creator
} // namespace rurevuru
