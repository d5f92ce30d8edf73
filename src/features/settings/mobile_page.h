#pragma once

#include "features/settings/settings_panel_parts.h"

#include "data/sync/mobile_prefs.h"

#include <QList>
#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;

namespace rurevuru {

class AppCheckItem;
class SettingsChoiceCard;
class StateContainer;

// The narrow-layout preferences: sheet orientation, swipe navigation and background scroll.
// Every control hands one edit to the preference, which stores all of it and sends it to
// the account; the panel shows the stored value and follows it when it changes.
class MobilePage : public QWidget, public SettingsPanelParts
{
    Q_OBJECT

public:
    static constexpr qreal kDimmedOpacity = 0.45;

    explicit MobilePage(StateContainer& container, QWidget* parent = nullptr);

    // The swipe controls that only work while swipe gestures are on.
    QWidget* swipeBlock() const { return m_swipeBlock; }
    QGraphicsOpacityEffect* swipeDimming() const { return m_dimming; }

    QWidget* makeNextPart() override;
    bool placesPartsInside() const override { return true; }
    void placePart(QWidget* part) override;

private:
    QWidget* buildSheetCard();
    QWidget* buildSwipeCard();
    QWidget* buildScrollCard();
    AppCheckItem* checkItem(const QString& name, const QString& label, const QString& description,
                            const std::function<MobilePrefs(const MobilePrefs&, bool)>& edit);
    SettingsChoiceCard* choice(const QString& name, const char* icon, const QString& title,
                               const QString& subtitle,
                               const std::function<MobilePrefs(const MobilePrefs&)>& edit);
    void patch(const std::function<MobilePrefs(const MobilePrefs&)>& edit);
    void render();

    StateContainer& m_container;
    AppCheckItem* m_swipeEnabled = nullptr;
    AppCheckItem* m_swipeRight = nullptr;
    AppCheckItem* m_swipeLeft = nullptr;
    AppCheckItem* m_lockScroll = nullptr;
    QList<SettingsChoiceCard*> m_orientation;
    QList<SettingsChoiceCard*> m_direction;
    QWidget* m_swipeBlock = nullptr;
    QGraphicsOpacityEffect* m_dimming = nullptr;
    int m_cardsMade = 1;
};

} // namespace rurevuru
