#pragma once

#include "data/store/models.h"

#include <QWidget>
#include <optional>

class QBoxLayout;
class QPushButton;

namespace rurevuru {

class PinToggleButton;
class TextLabel;
class WrapLayout;

// The top of the combat page: the title, what the page is for, and the page's actions.
// The actions stand right of the texts, or under them on a header narrower than 720.
class CombatHeader : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRowMinWidth = 720;

    explicit CombatHeader(QWidget* parent = nullptr);

    // Shows only the actions that apply: the pin with an encounter, the turn buttons for an
    // active one, "Live combat" beside an ended one while another is live.
    void apply(const QString& campaignName, const std::optional<Encounter>& shown, bool pinned,
               bool liveAvailable);

    TextLabel* description() const { return m_description; }
    QWidget* actions() const { return m_actions; }
    bool isRowLayout() const { return m_row; }

signals:
    void campaignClicked();
    void liveClicked();
    void pinClicked();
    void nextTurnClicked();
    void endClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(int width);

    TextLabel* m_description;
    QWidget* m_actions;
    WrapLayout* m_actionsLayout;
    QBoxLayout* m_box;
    QPushButton* m_live;
    PinToggleButton* m_pin;
    QPushButton* m_next;
    QPushButton* m_end;
    bool m_row = true;
};

} // namespace rurevuru
