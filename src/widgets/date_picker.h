#pragma once

#include <QDate>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace rurevuru {

class AppIconButton;
class OverlayLayer;
class RoundedOutline;
class TextLabel;

// The date picker's panel: the shown month with its arrows, a six-week grid from Sunday
// with English names, and "Cancel" and "OK". A click on a day selects it; OK (or Enter)
// gives the selected day. Dates outside the range cannot be selected.
class DatePickerPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRadius = 10;
    static constexpr int kCell = 36;

    // The dates offered.
    static QDate firstDate() { return QDate(1970, 1, 1); }
    static QDate lastDate() { return QDate(2100, 1, 1); }

    // Starts on the nearest offered date to initial; today is marked.
    DatePickerPanel(QDate initial, QDate today, QWidget* parent = nullptr);

    QDate selected() const { return m_selected; }
    QDate shownMonth() const { return m_month; }
    // Selects the day (and shows its month), as a click on it does; false outside the range.
    bool select(QDate date);
    void showMonth(QDate month);
    // The day's square in the panel's coordinates; empty when the shown grid lacks it.
    QRect dayRect(QDate date) const;

    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    AppIconButton* previousButton() const { return m_previous; }
    AppIconButton* nextButton() const { return m_next; }
    TextLabel* monthLabel() const { return m_title; }

    // The nearest offered date.
    static QDate clamp(QDate date);

signals:
    void accepted(QDate date);
    void cancelled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class DatePickerGrid;
    void refresh();

    QDate m_selected;
    QDate m_month;
    QDate m_today;
    TextLabel* m_title;
    AppIconButton* m_previous;
    AppIconButton* m_next;
    QWidget* m_grid;
    QPushButton* m_cancel;
    QPushButton* m_ok;
    RoundedOutline* m_outline;
};

// Shows the date picker over context's window, on the nearest offered date to initial
// (1 January 1970 to 1 January 2100), with today marked. onResult hears the chosen date, or
// nothing after "Cancel", Escape or a click beside the panel; it is not called once context
// is gone, and the picker closes with context.
OverlayLayer* showDatePicker(QWidget* context, QDate initial, QDate today,
                             std::function<void(std::optional<QDate>)> onResult);

} // namespace rurevuru
