#pragma once

#include "data/store/models.h"

#include <QColor>
#include <QList>
#include <QWidget>

#include <cstdint>
#include <functional>

class QPushButton;
class QVariantAnimation;

namespace rurevuru {

class AppDatabase;
class AppTextField;
class CardSpot;
class CardSpotHost;
class DeathMarks;
class HpBar;
class KeptPictureButton;
class StateContainer;
struct AppTokens;

// One place of the roster and the fight's controls for whoever stands there: initiative
// in its box, name and badges, AC and HP with the HP bar, death saves while down, the
// conditions, and while the encounter is live damage and healing, saves, the conditions
// panel, push to sheet, edit and remove. The card belongs to its position: when another
// combatant arrives there the box takes its initiative, the typed amount empties and the
// panel closes, so nothing typed for one creature lands on another after a re-sort.
class CombatantCard : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kAnimationMs = 160;

    // How the card's frame looks in one state.
    struct Look
    {
        QColor border;
        QColor fill;
        qreal borderWidth = 1;
        qreal opacity = 1;
    };
    static Look lookFor(const AppTokens& tokens, bool hidden, bool current, bool down);
    static Look mix(const Look& from, const Look& to, double t);

    explicit CombatantCard(QWidget* parent = nullptr);
    ~CombatantCard() override;

    // Where the card's writes go; without one the card only shows.
    void setContainer(StateContainer* container) { m_container = container; }

    void apply(const Combatant& combatant, bool current, const Encounter& encounter);

    const Combatant& combatant() const { return m_combatant; }
    bool isCurrent() const { return m_current; }
    bool isLive() const { return m_live; }
    bool conditionsOpen() const { return m_conditionsOpen; }
    // The frame as drawn now, part-way through a change while it animates.
    Look currentLook() const;
    // How much of the card's content shows through its fade (1 when it is not faded).
    qreal shownOpacity() const;
    QVariantAnimation* lookAnimation() const { return m_fade; }

    AppTextField* initiativeBox() const { return m_init; }
    AppTextField* amountField() const { return m_amount; }
    // The texts and badges the card paints.
    CardSpot* nameLabel() const { return m_name; }
    CardSpot* turnBadge() const { return m_turn; }
    CardSpot* hiddenBadge() const { return m_hidden; }
    CardSpot* sourceLabel() const { return m_source; }
    CardSpot* acLabel() const { return m_stats; }
    CardSpot* hpLabel() const { return m_hpText; }
    HpBar* hpBar() const { return m_bar; }
    QWidget* deathRow() const { return m_deathRow; }
    DeathMarks* successMarks() const { return m_successes; }
    DeathMarks* failureMarks() const { return m_failures; }
    QList<CardSpot*> conditionBadges() const;
    QWidget* controls() const { return m_controls; }
    QWidget* savesRow() const { return m_savesRow; }
    QWidget* conditionsPanel() const { return m_panel; }
    // The panel's buttons, made when it first opens.
    QList<QPushButton*> conditionButtons() const { return m_conditionButtons; }
    QPushButton* pushButton() const { return m_push; }

    // The card's actions, as its buttons run them.
    void adjust(std::int64_t signedAmount, const QString& verb);
    void pressDamage();
    void pressHeal();
    void toggleCondition(const QString& name);
    void commitInit();
    void setConditionsOpen(bool open);
    void editCombatant();
    void removeCombatant();
    void pushToSheet();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildSummary();
    QWidget* buildControls();
    QWidget* buildTapRow();
    void buildPanel();
    // The button's kept picture is drawn on the card's own ground.
    void standOnCard(KeptPictureButton* button);
    void showTexts();
    void showConditions();
    void showControls();
    void setLookState(bool hidden, bool current, bool down, bool animate);
    void applyOpacity();
    // Paints the frame from its kept edge picture; false when it cannot be copied exactly
    // (a surface beneath that is not opaque, a scaled screen, a card too small).
    bool paintKeptFrame(QPainter& painter, const Look& look, const QRect& painted);
    // Runs a write on the store; false when it failed (the user has seen why) or the card
    // has no store.
    bool write(const std::function<void(AppDatabase&)>& action);
    // Runs a write on this card's combatant as the store holds it now; nothing when it is gone.
    bool act(const std::function<void(AppDatabase&, const Combatant&)>& action);

    StateContainer* m_container = nullptr;
    Combatant m_combatant;
    Encounter m_encounter;
    bool m_applied = false;
    bool m_current = false;
    bool m_live = false;
    bool m_conditionsOpen = false;

    // The frame's state: the look it leaves (frozen when the change began) and the state
    // it goes to, drawn in the tokens of the moment.
    bool m_lookHidden = false;
    bool m_lookCurrent = false;
    bool m_lookDown = false;
    Look m_from;
    QVariantAnimation* m_fade;
    QWidget* m_fadeVeil = nullptr;

    AppTextField* m_init = nullptr;
    CardSpotHost* m_nameRow = nullptr;
    CardSpot* m_name = nullptr;
    CardSpot* m_turn = nullptr;
    CardSpot* m_hidden = nullptr;
    CardSpot* m_source = nullptr;
    CardSpot* m_stats = nullptr;
    CardSpot* m_hpText = nullptr;
    HpBar* m_bar = nullptr;
    QWidget* m_deathRow = nullptr;
    DeathMarks* m_successes = nullptr;
    DeathMarks* m_failures = nullptr;
    QWidget* m_badgesRow = nullptr;
    CardSpotHost* m_badgesHost = nullptr;
    QList<CardSpot*> m_badges;

    QWidget* m_controls = nullptr;
    AppTextField* m_amount = nullptr;
    QWidget* m_savesRow = nullptr;
    QPushButton* m_conditionsButton = nullptr;
    QWidget* m_panel = nullptr;
    QList<QPushButton*> m_conditionButtons;
    QStringList m_shownConditions;
    QPushButton* m_push = nullptr;
};

} // namespace rurevuru
