#pragma once

#include "features/characters/creator/character_creator_screen_state.h"
#include "state/stream_value.h"
#include "state/watch_member.h"
#include "widgets/overlay_host.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>

class QScrollArea;

namespace rurevuru {

class StateContainer;

namespace creator {
class AbilitiesStep;
class BasicsStep;
class CombatStep;
class CreatorNotice;
class DetailsStep;
class PersonalityStep;
class SkillsStep;
class WizardFooter;
class WizardHeader;
class WizardStepper;
} // namespace creator

// The six-step character creator: header, step chips, the notice of a failed check, the
// current step's body (scrolling) and the footer. Every control is made once; a change of
// the form refreshes them in place, so typing keeps focus and caret. Shown as an overlay
// panel by showCharacterCreator, which hands it its layer.
class CharacterCreatorScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 672;
    static constexpr int kMaxHeight = 720;
    static constexpr int kRadius = 10;

    CharacterCreatorScreen(StateContainer& container, const CharacterCreatorOptions& options,
                           QWidget* parent = nullptr);
    ~CharacterCreatorScreen() override;

    // Where the panel goes in a window of this size: min(672, W - 32) by min(720, H - 48).
    static QRect placementIn(const QSize& window);

    CharacterCreatorScreenState& state() { return m_state; }
    const CharacterCreatorScreenState& state() const { return m_state; }
    void setLayer(OverlayLayer* layer) { m_layer = layer; }
    // How the creator ended: true after Create, false after Cancel or Close; none while open
    // (a dismissed layer leaves it none).
    std::optional<bool> result() const { return m_result; }

    void goTo(int step);
    void finish();
    void cancel();
    // Runs once the panel has drawn its first frame.
    void afterFirstFrame();
    // Puts the keyboard in the name field, where a new sheet starts.
    void focusName();
    // The body of a step (0..5).
    QWidget* stepBody(int step) const;
    QScrollArea* scrollArea() const { return m_scroll; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildBodies();
    void followCatalogs();
    void takeCatalog(const QString& kind, const AsyncState<std::vector<CatalogEntry>>& list);
    void refresh();
    // After a step changed the form: drops a number message the edit made untrue, then refreshes.
    void refreshAfterEdit();
    void refreshStep();

    StateContainer& m_container;
    CharacterCreatorScreenState m_state;
    QPointer<OverlayLayer> m_layer;
    std::optional<bool> m_result;
    int m_shownStep = -1;

    creator::WizardHeader* m_header = nullptr;
    creator::WizardStepper* m_stepper = nullptr;
    creator::CreatorNotice* m_notice = nullptr;
    QScrollArea* m_scroll = nullptr;
    creator::WizardFooter* m_footer = nullptr;
    QWidget* m_outline = nullptr;
    creator::BasicsStep* m_basics = nullptr;
    creator::AbilitiesStep* m_abilities = nullptr;
    creator::CombatStep* m_combat = nullptr;
    creator::SkillsStep* m_skills = nullptr;
    creator::PersonalityStep* m_personality = nullptr;
    creator::DetailsStep* m_details = nullptr;
    std::array<WatchMember<StreamValue<std::vector<CatalogEntry>>>, 3> m_catalogs;
};

} // namespace rurevuru
