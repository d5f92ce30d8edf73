#pragma once

#include <QTime>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QTimeEdit;

namespace rurevuru {

class OverlayLayer;
class RoundedOutline;

// The time picker's panel: hour (1 to 12), minute and AM/PM in one field, with "Cancel"
// and "OK". The arrow keys step the part under the caret; Enter is OK.
class TimePickerPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRadius = 10;

    explicit TimePickerPanel(QTime initial, QWidget* parent = nullptr);

    QTime time() const;
    void setTime(QTime time);
    QTimeEdit* editor() const { return m_edit; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    void accepted(QTime time);
    void cancelled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimeEdit* m_edit;
    QPushButton* m_cancel;
    QPushButton* m_ok;
    RoundedOutline* m_outline;
};

// Shows the time picker over context's window, starting at initial (hours and minutes).
// onResult hears the chosen time, or nothing after "Cancel", Escape or a click beside the
// panel; it is not called once context is gone, and the picker closes with context.
OverlayLayer* showTimePicker(QWidget* context, QTime initial,
                             std::function<void(std::optional<QTime>)> onResult);

} // namespace rurevuru
