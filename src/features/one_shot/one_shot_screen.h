#pragma once

#include "data/store/models.h"
#include "features/one_shot/one_shot_screen_state.h"
#include "state/stream_value.h"
#include "state/watch_member.h"
#include "ui/route_page.h"

#include <memory>
#include <vector>

class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace rurevuru {

class AppSelect;
class AppSpinner;
class AppTextField;
class CharacterSummaryStore;
class DateField;
class ListRowView;
class PlainCheck;
class RowsInSteps;
class SectionCard;
class TextLabel;
template <typename Item> class LiveListModel;

// One character the party card offers, and whether it is ticked.
struct PartyEntry
{
    QString uuid;
    QString label;
    bool ticked = false;
    bool operator==(const PartyEntry&) const = default;
};

// The page of /one-shot: one form that turns an idea into a campaign with its quest, hook
// NPC, calendar event and party, launched with one button.
class OneShotScreen : public RoutePage
{
    Q_OBJECT

public:
    explicit OneShotScreen(StateContainer& container, PageRoute route, QWidget* parent = nullptr);
    ~OneShotScreen() override;

    const OneShotScreenState& state() const { return m_state; }
    // Ticks or unticks a character of the party card.
    void toggleMember(const QString& uuid);
    // Runs the launch (the launch button's action); does nothing while one runs.
    void launch();
    // Null until the cards below the first screen are made, one a turn after the page first
    // paints (the slot card, then the party card, then the launch row).
    ListRowView* partyView() const { return m_partyView; }
    QPushButton* launchButton() const { return m_launch; }
    AppSpinner* launchSpinner() const { return m_spinner; }

protected:
    void render() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBody();
    // The slot and party cards and the launch row, made one a turn once the page has painted
    // its first screen.
    void buildBelow();
    SectionCard* card(const QString& title, const QString& description, QWidget* body);
    QWidget* buildSetupCard();
    QWidget* buildHookCard();
    QWidget* buildSlotCard();
    QWidget* buildPartyCard();
    QWidget* buildLaunchRow();
    AppTextField* textField(QWidget* parent, const QString& label, const QString& name, const QString& text,
                            int maxLength);
    void choosePreset(const QString& id);
    void showLaunch();
    void showParty();
    void showPartyLoading();
    void finishLaunch();

    OneShotScreenState m_state;
    WatchMember<StreamValue<std::vector<Character>>> m_characters;

    AppTextField* m_title = nullptr;
    AppTextField* m_premise = nullptr;
    AppTextField* m_questTitle = nullptr;
    AppTextField* m_npcName = nullptr;
    AppTextField* m_npcRole = nullptr;
    PlainCheck* m_openQuest = nullptr;
    PlainCheck* m_createNpc = nullptr;
    QWidget* m_npcPair = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_column = nullptr;
    DateField* m_date = nullptr;
    QStackedWidget* m_partyBody = nullptr;
    ListRowView* m_partyView = nullptr;
    LiveListModel<PartyEntry>* m_party = nullptr;
    QPushButton* m_launch = nullptr;
    AppSpinner* m_spinner = nullptr;
    // How many of the parts below the first screen are made, and the last focusable widget
    // made, after which the next part's are chained.
    static constexpr int kBelowParts = 3;
    int m_below = 0;
    QWidget* m_lastFocusable = nullptr;

    // The character list's row summaries, which tell each character's race and classes: kept
    // while the program runs and made on workers, so no sheet is read here.
    CharacterSummaryStore* m_summaries = nullptr;
    RowsInSteps* m_steps = nullptr;
    // The offered characters in the card's order, kept between deliveries so that a tick
    // rebuilds no labels.
    std::vector<PartyEntry> m_offered;
};

} // namespace rurevuru
