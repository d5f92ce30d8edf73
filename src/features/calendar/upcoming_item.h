#pragma once

#include <QColor>
#include <QWidget>

namespace rurevuru {

class PinToggleButton;
class TextLabel;
class ToneDot;

// What one upcoming row shows.
struct UpcomingEntry
{
    QString uuid;
    QString when; // "Fri, Mar 7  7:00 PM"
    QString title;
    QRgb tone = 0;
    QString owner; // "Personal", the campaign's name, or "Campaign"
    bool pinned = false;

    friend bool operator==(const UpcomingEntry&, const UpcomingEntry&) = default;
};

// One row of the upcoming card: when, the title and whose event it is, with the pin at the
// right. The whole row (but the pin) opens the event.
class UpcomingItem : public QWidget
{
    Q_OBJECT

public:
    explicit UpcomingItem(QWidget* parent = nullptr);

    void setEntry(const UpcomingEntry& entry);
    const UpcomingEntry& entry() const { return m_entry; }
    PinToggleButton* pinButton() const { return m_pin; }
    TextLabel* whenLabel() const { return m_when; }
    TextLabel* titleLabel() const { return m_title; }
    TextLabel* ownerLabel() const { return m_owner; }

signals:
    void tapped();
    void pinToggled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    UpcomingEntry m_entry;
    TextLabel* m_when;
    TextLabel* m_title;
    ToneDot* m_dot;
    TextLabel* m_owner;
    PinToggleButton* m_pin;
    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace rurevuru
