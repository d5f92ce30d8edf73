/*
 * Lets the user pick one day from a painted month grid. The grid keeps no date of its own: it
 * reads the panel's m_month and m_selected, and turns clicks and keys into calls to select().
 * select() moves the selection and the shown month together, while the arrow buttons move only the
 * month through showMonth(), so the selected day can be out of view. Both end in refresh(), which
 * updates the title, arrows and grid. The panel reports its outcome through the accepted and
 * cancelled signals.
 */
#include "widgets/date_picker.h"

#include "theme/app_theme.h"
#include "theme/box_shadow_painter.h"
#include "theme/button_style.h"
#include "theme/focus_ring.h"
#include "theme/kept_text.h"
#include "theme/text_label.h"
#include "theme/theme_controller.h"
#include "widgets/app_button.h"
#include "widgets/app_icon_button.h"
#include "widgets/picker_overlay.h"
#include "widgets/rounded_outline.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <utility>

namespace rurevuru {
namespace {

constexpr int kPadding = 16;
constexpr int kHeaderRow = 24;
// Six rows fit any month: at most 6 days lead in from the month before, and 6 + 31 = 37 is within
// the 42 cells.
constexpr int kWeeks = 6;

// Month and weekday names stay in US English whatever the system locale is.
QLocale usLocale()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

// Returns the Sunday on or before the given day, which must be the first of a month. dayOfWeek()
// runs from Monday 1 to Sunday 7, so the remainder makes Sunday 0; a month that begins on a
// Wednesday (3) starts its grid three days earlier.
QDate gridStart(QDate month)
{
    return month.addDays(-(month.dayOfWeek() % 7));
}

} // namespace

// The weekday names and six weeks of days, painted; a click selects a day.
class DatePickerGrid : public QWidget
{
public:
    explicit DatePickerGrid(DatePickerPanel* panel) : QWidget(panel), m_panel(panel)
    {
        setObjectName(QStringLiteral("datePickerGrid"));
        setFocusPolicy(Qt::StrongFocus);
        setFixedSize(7 * DatePickerPanel::kCell, kHeaderRow + kWeeks * DatePickerPanel::kCell);
        setCursor(Qt::PointingHandCursor);
    }

    // Gives the date's cell in grid coordinates, or an empty rectangle when the date is not among
    // the 42 shown. A date 10 days after the grid's start lands in column 3 of the second row.
    QRect cellRect(QDate date) const
    {
        const qint64 offset = gridStart(m_panel->m_month).daysTo(date);
        if (offset < 0 || offset >= 7 * kWeeks)
            return {};
        const int index = int(offset);
        return {(index % 7) * DatePickerPanel::kCell, kHeaderRow + (index / 7) * DatePickerPanel::kCell,
                DatePickerPanel::kCell, DatePickerPanel::kCell};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTokens& tokens = tokensFor(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(appFont(12, 600, 0.4));
        painter.setPen(tokens.mutedForeground);
        const QLocale locale = usLocale();
        for (int day = 0; day < 7; ++day) {
            // Sunday first: Qt counts Monday as 1 and Sunday as 7.
            const QString name = locale.dayName(day == 0 ? 7 : day, QLocale::ShortFormat).left(2);
            drawTextKept(painter, QRect(day * DatePickerPanel::kCell, 0, DatePickerPanel::kCell, kHeaderRow),
                         Qt::AlignCenter, name);
        }
        const QDate start = gridStart(m_panel->m_month);
        for (int index = 0; index < 7 * kWeeks; ++index)
            paintDay(painter, tokens, start.addDays(index));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        setFocus(Qt::MouseFocusReason);
        // The weekday row has to be ruled out before the division below: integer division rounds
        // toward zero, so a press just above the first week would otherwise count as row 0.
        if (event->button() != Qt::LeftButton || event->position().y() < kHeaderRow)
            return;
        const int column = int(event->position().x()) / DatePickerPanel::kCell;
        const int row = (int(event->position().y()) - kHeaderRow) / DatePickerPanel::kCell;
        if (column < 0 || column > 6 || row < 0 || row >= kWeeks)
            return;
        // A day of a neighbouring month can be clicked as well, and select() then turns the grid
        // to that month.
        m_panel->select(gridStart(m_panel->m_month).addDays(row * 7 + column));
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        mousePressEvent(event);
        // Accepts only if the selected day is still under the pointer. A double-click on the
        // weekday names, or on a date that select() refused, does not accept, nor does one where a
        // change of month moved the day to another cell.
        if (cellRect(m_panel->m_selected).contains(event->position().toPoint()))
            m_panel->m_ok->click();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // Keys step from the selected day, not from the shown month, so after browsing with the
        // arrows a key press brings the selection back into view. A step past the offered dates is
        // refused by select() and changes nothing.
        const QDate selected = m_panel->m_selected;
        switch (event->key()) {
        case Qt::Key_Left:
            m_panel->select(selected.addDays(-1));
            break;
        case Qt::Key_Right:
            m_panel->select(selected.addDays(1));
            break;
        case Qt::Key_Up:
            m_panel->select(selected.addDays(-7));
            break;
        case Qt::Key_Down:
            m_panel->select(selected.addDays(7));
            break;
        case Qt::Key_PageUp:
            // addMonths() falls back to the last day of a shorter month: from 31 March it gives 28
            // or 29 February.
            m_panel->select(selected.addMonths(-1));
            break;
        case Qt::Key_PageDown:
            m_panel->select(selected.addMonths(1));
            break;
        default:
            // The base class ignores the key, so it travels up to the panel, which is how Enter
            // reaches DatePickerPanel::keyPressEvent().
            QWidget::keyPressEvent(event);
            return;
        }
        event->accept();
    }

private:
    void paintDay(QPainter& painter, const AppTokens& tokens, QDate date) const
    {
        const QRectF cell = QRectF(cellRect(date)).adjusted(2, 2, -2, -2);
        const bool offered = date >= DatePickerPanel::firstDate() && date <= DatePickerPanel::lastDate();
        // Comparing the month number without the year is enough, as 42 days cannot reach the same
        // month of another year.
        const bool inMonth = date.month() == m_panel->m_month.month();
        const bool selected = date == m_panel->m_selected;
        const bool today = date == m_panel->m_today;
        QColor text = inMonth ? tokens.foreground : tokens.mutedForeground;
        // Selected is tested before today, so a day that is both gets the solid circle.
        if (selected) {
            paintRoundedBox(painter, cell, cell.width() / 2, tokens.primary, Qt::transparent);
            text = tokens.primaryForeground;
        } else if (today) {
            paintRoundedBox(painter, cell, cell.width() / 2, withOpacity(tokens.primary, 0.10),
                            Qt::transparent);
            text = tokens.primary;
        }
        // The ring lies 1.5 outside the circle, with the radius enlarged to match, and stays
        // within the 2 pixel inset of the cell.
        if (selected && showsKeyboardFocus(this))
            paintRoundedBox(painter, cell.adjusted(-1.5, -1.5, 1.5, 1.5), cell.width() / 2 + 1.5,
                            Qt::transparent, tokens.ring, 1.5);
        // Comes after the colour choice so that it fades whichever colour was picked.
        if (!offered)
            text = withOpacity(text, kDisabledOpacity);
        painter.setFont(appFont(13, selected || today ? 600 : 400));
        painter.setPen(text);
        drawTextKept(painter, cell, Qt::AlignCenter, QString::number(date.day()));
    }

    DatePickerPanel* m_panel;
};

// An invalid initial date falls back to today, and the result is then clamped, so the selection
// starts inside the offered range.
DatePickerPanel::DatePickerPanel(QDate initial, QDate today, QWidget* parent)
    : QWidget(parent), m_selected(clamp(initial.isValid() ? initial : today)), m_today(today)
{
    setObjectName(QStringLiteral("datePicker"));
    // m_month always holds the first day of a month; gridStart() and the limit checks in refresh()
    // depend on it.
    m_month = QDate(m_selected.year(), m_selected.month(), 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding - 4, kPadding, kPadding);
    column->setSpacing(8);

    // The header's widgets are made without a parent; adding the header to the panel's column
    // layout gives them the panel as parent.
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(4);
    m_title = new TextLabel(QString(), TextRole::TitleSmall);
    m_title->setObjectName(QStringLiteral("datePickerMonth"));
    m_title->setTextFont(appFont(14, 600));
    m_title->setColorToken(&AppTokens::popoverForeground);
    m_previous = new AppIconButton(IconId("chevron-left"), QStringLiteral("Previous month"), 32);
    m_previous->setObjectName(QStringLiteral("datePickerPrevious"));
    m_next = new AppIconButton(IconId(IconName::chevronRight), QStringLiteral("Next month"), 32);
    m_next->setObjectName(QStringLiteral("datePickerNext"));
    header->addSpacing(6);
    header->addWidget(m_title, 1);
    header->addWidget(m_previous);
    header->addWidget(m_next);
    column->addLayout(header);

    m_grid = new DatePickerGrid(this);
    column->addWidget(m_grid, 0, Qt::AlignHCenter);

    m_cancel = appButton(QStringLiteral("Cancel"), {.variant = ButtonVariant::Text});
    m_cancel->setObjectName(QStringLiteral("datePickerCancel"));
    m_ok = appButton(QStringLiteral("OK"), {.variant = ButtonVariant::Filled});
    m_ok->setObjectName(QStringLiteral("datePickerOk"));
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(0, 4, 0, 0);
    actions->setSpacing(8);
    actions->addStretch(1);
    actions->addWidget(m_cancel);
    actions->addWidget(m_ok);
    column->addLayout(actions);

    m_outline = new RoundedOutline(kRadius, &AppTokens::border, this);
    connect(m_previous, &QAbstractButton::clicked, this, [this] { showMonth(m_month.addMonths(-1)); });
    connect(m_next, &QAbstractButton::clicked, this, [this] { showMonth(m_month.addMonths(1)); });
    connect(m_cancel, &QPushButton::clicked, this, &DatePickerPanel::cancelled);
    // Reads m_selected at the moment of the click, so the latest choice is sent.
    connect(m_ok, &QPushButton::clicked, this, [this] { emit accepted(m_selected); });
    // Focus given to the panel goes to the grid, so the arrow keys work at once.
    setFocusProxy(m_grid);
    refresh();
}

// An invalid date becomes the first offered date; others are moved to the nearer limit when they
// lie outside.
QDate DatePickerPanel::clamp(QDate date)
{
    if (!date.isValid() || date < firstDate())
        return firstDate();
    return date > lastDate() ? lastDate() : date;
}

// Refuses a date outside the range instead of clamping it, and returns false with the selection
// and the shown month untouched.
bool DatePickerPanel::select(QDate date)
{
    if (!date.isValid() || date < firstDate() || date > lastDate())
        return false;
    m_selected = date;
    m_month = QDate(date.year(), date.month(), 1);
    refresh();
    return true;
}

void DatePickerPanel::showMonth(QDate month)
{
    // Accepts any day of the wanted month and reduces it to the first. The selection stays as it
    // was.
    const QDate first(month.year(), month.month(), 1);
    // The arrows stop at the months that hold offered dates.
    if (first < QDate(firstDate().year(), firstDate().month(), 1) || first > lastDate())
        return;
    m_month = first;
    refresh();
}

QRect DatePickerPanel::dayRect(QDate date) const
{
    const QRect cell = static_cast<DatePickerGrid*>(m_grid)->cellRect(date);
    // Shifts the cell from grid to panel coordinates. The empty case is kept apart so that a date
    // not on show gives a null rectangle.
    return cell.isEmpty() ? QRect() : cell.translated(m_grid->pos());
}

void DatePickerPanel::refresh()
{
    m_title->setText(usLocale().toString(m_month, QStringLiteral("MMMM yyyy")));
    m_previous->setEnabled(m_month > QDate(firstDate().year(), firstDate().month(), 1));
    // Uses the same limit as showMonth(): the next month is open if its first day is still
    // offered, even when its later days are not.
    m_next->setEnabled(m_month.addMonths(1) <= lastDate());
    m_grid->update();
}

void DatePickerPanel::paintEvent(QPaintEvent*)
{
    paintRoundedSurface(this, kRadius, tokensFor(this).popover);
}

void DatePickerPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The outline is not in the layout, so it has to be fitted to the panel on each resize.
    m_outline->cover();
}

void DatePickerPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit accepted(m_selected);
        return;
    }
    QWidget::keyPressEvent(event);
}

// Creates a new panel for each call. The callback receives an optional date, so the caller must
// handle an empty one.
OverlayLayer* showDatePicker(QWidget* context, QDate initial, QDate today,
                             std::function<void(std::optional<QDate>)> onResult)
{
    return openPickerOverlay<DatePickerPanel, QDate>(context, new DatePickerPanel(initial, today),
                                                     std::move(onResult));
}

} // namespace rurevuru

#include "moc_date_picker.cpp"
