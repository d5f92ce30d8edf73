#pragma once

#include "data/json_util.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace rurevuru {

class AppBadge;
class AppIconButton;
class TextLabel;

// One stop of the party's route: its number, name and note, the "Here" badge when the
// party is there, and the buttons that mark, move and remove it.
class TravelStopRow : public QWidget
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void()> onHere;
        std::function<void()> onUp;   // empty on the first row
        std::function<void()> onDown; // empty on the last row
        std::function<void()> onRemove;
    };

    explicit TravelStopRow(QWidget* parent = nullptr);

    // Updates the row in place.
    void setStop(int number, const Json& stop, bool isCurrent, Actions actions);

    int number() const { return m_number; }
    const Json& stop() const { return m_stop; }
    bool isCurrent() const { return m_isCurrent; }

    TextLabel* nameLabel() const { return m_name; }
    TextLabel* noteLabel() const { return m_note; }
    AppBadge* hereBadge() const { return m_badge; }
    QPushButton* hereButton() const { return m_here; }
    AppIconButton* upButton() const { return m_up; }
    AppIconButton* downButton() const { return m_down; }
    QPushButton* removeButton() const { return m_remove; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_number = 0;
    Json m_stop = Json::object();
    bool m_isCurrent = false;
    Actions m_actions;
    TextLabel* m_numberLabel;
    TextLabel* m_name;
    AppBadge* m_badge;
    TextLabel* m_note;
    QPushButton* m_here;
    AppIconButton* m_up;
    AppIconButton* m_down;
    QPushButton* m_remove;
};

} // namespace rurevuru
