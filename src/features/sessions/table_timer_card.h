#pragma once

#include "widgets/app_icon_button.h"

#include <QWidget>

class QPushButton;

namespace rurevuru {

class PinsTimerController;
class SessionCard;
class SessionDetailScreenState;
class TextLabel;

// A compact icon button of the timer card: a 16-pixel glyph, at least 32 square.
class TimerIconButton : public AppIconButton
{
    Q_OBJECT

public:
    TimerIconButton(IconId icon, const QString& tooltip, QWidget* parent = nullptr);
};

// The running time in large figures of equal width, centred on a tinted rounded box. A new
// text repaints the box and nothing else: the page around it is not laid out again.
class TimerFace : public QWidget
{
    Q_OBJECT

public:
    explicit TimerFace(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

// The first card of the session page: the account's table timer with start and pause,
// reset, the countdown presets, a copy to the sidebar timer and the lock state. It changes
// the timer, never the session.
class TableTimerCard : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kBodyWidth = 352;

    TableTimerCard(PinsTimerController& timer, SessionDetailScreenState& state, QWidget* parent = nullptr);

    // Brings the card up to the timer and the lock flag.
    void refresh();
    // Only the time: what the running timer's repaint needs.
    void refreshTime();

    bool isLocked() const;
    SessionCard* card() const { return m_card; }
    TimerFace* face() const { return m_face; }
    TextLabel* lockedBadge() const { return m_locked; }
    TimerIconButton* toggleButton() const { return m_toggle; }
    TimerIconButton* lockButton() const { return m_lock; }

private:
    QWidget* buildBody();
    void run(const std::function<void()>& action);

    PinsTimerController& m_timer;
    SessionDetailScreenState& m_state;
    SessionCard* m_card = nullptr;
    TimerFace* m_face = nullptr;
    TextLabel* m_locked = nullptr;
    TimerIconButton* m_toggle = nullptr;
    TimerIconButton* m_lock = nullptr;
};

} // namespace rurevuru
